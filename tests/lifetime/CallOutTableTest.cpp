#include "lifetime/CallOutTable.h"

using lifetime::CallOutTable;

// Every row of every table file runs here, one test per row.
TEST_P(CallOutTable, EndsNoLifeItStandsOn) {
    GetParam().run();
}
