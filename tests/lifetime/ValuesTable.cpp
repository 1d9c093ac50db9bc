// The function values of lang::Dynamic that a script reads from an object and calls: a method, bound to the object
// it was read from.
#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "lang/Dynamic.h"
#include "lang/Object.h"
#include "lang/PropertyTable.h"
#include "lifetime/CallOutTable.h"

using lifetime::Callee;
using lifetime::CallOutRow;
using lifetime::CallOutTable;

namespace {

/// An object whose method "hear" does to itself, its owner or the list it was called through what the row asks.
class ValueEar : public arc::ArcBasic {
public:
    lifetime::Journal*         journal = nullptr;
    Callee                     callee = Callee::DestroysItsObject;
    std::shared_ptr<ValueEar>* owner = nullptr;
    lang::Dynamic*             list = nullptr;

    static const lang::PropertyTable& properties() {
        static const lang::PropertyTable table =
            lang::PropertyTable(&arc::ArcBasic::properties()).method<ValueEar>("hear", &ValueEar::hear);
        return table;
    }
    const lang::PropertyTable* propertyTable() const override { return &properties(); }

private:
    static lang::Dynamic hear(ValueEar& self, const lang::DynamicArray&) {
        ++self.journal->calls;
        if (self.isDestroyed()) ++self.journal->afterGone;
        switch (self.callee) {
            case Callee::DestroysItsObject:
                self.destroy();
                break;
            case Callee::DropsItsObject:
                self.owner->reset();
                break;
            case Callee::EndsItsCaller:
                // The value the call is made through, the only one holding this function, is set anew.
                self.list->array()[0] = lang::Dynamic();
                break;
            case Callee::ObjectDroppedBefore:
                break;
        }
        return lang::Dynamic(7);
    }
};

/// A list of two function values, the ear's method read from it and one that counts the rest of the step, called in
/// their turn through the list's own entries, as a script calls what it holds.
void valueCall(Callee callee) {
    lifetime::Journal       journal;
    auto                    ear = lang::make<ValueEar>();
    std::weak_ptr<ValueEar> seen = ear;
    lang::Dynamic           list =
        lang::Dynamic::makeArray({lang::PropertyTable::read(lang::PropertyTable::ref(ear.get()), "hear"),
                                  lang::Dynamic::makeFunction(lang::detached([&journal](const lang::DynamicArray&) {
                                      ++journal.others;
                                      return lang::Dynamic();
                                  }))});
    ear->journal = &journal;
    ear->callee = callee;
    ear->owner = &ear;
    ear->list = &list;
    ASSERT_TRUE(list.array()[0].isFunction());
    if (callee == Callee::ObjectDroppedBefore) ear.reset();
    EXPECT_EQ(list.array()[0].call({}).asInt(), 7) << "the call returns what the method gave";
    list.array()[1].call({});
    EXPECT_EQ(journal.calls, 1);
    EXPECT_EQ(journal.others, 1) << "the next value gets its turn";
    EXPECT_EQ(journal.afterGone, 0) << "no call reached a destroyed object";
    if (callee == Callee::EndsItsCaller) {
        EXPECT_TRUE(list.array()[0].isNull()) << "the entry stays as the call set it";
        EXPECT_FALSE(seen.expired()) << "the owner still holds the ear";
        return;
    }
    ASSERT_FALSE(seen.expired()) << "the value read from the object names it, as any value read from it does";
    EXPECT_EQ(seen.lock()->isDestroyed(), callee == Callee::DestroysItsObject);
    list = lang::Dynamic();
    ear.reset();
    EXPECT_TRUE(seen.expired()) << "the object goes with the last value and owner that held it";
}

std::vector<CallOutRow> valueRows() {
    std::vector<CallOutRow> rows;
    for (Callee callee :
         {Callee::DestroysItsObject, Callee::DropsItsObject, Callee::EndsItsCaller, Callee::ObjectDroppedBefore}) {
        rows.push_back({"Dynamic::value_", callee, [callee] { valueCall(callee); }});
    }
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Values, CallOutTable, testing::ValuesIn(valueRows()), lifetime::rowName);
