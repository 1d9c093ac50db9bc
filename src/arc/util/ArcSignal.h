#pragma once

#include "arc/util/ArcBaseSignal.h"

namespace arc {

// The signals by arity; events of the engine and the game are fields of these types.

/// A signal whose listeners take no arguments.
class ArcSignal0 : public ArcBaseSignal<> {};

/// A signal whose listeners take one argument.
template <class T1>
class ArcSignal1 : public ArcBaseSignal<T1> {};

/// A signal whose listeners take two arguments.
template <class T1, class T2>
class ArcSignal2 : public ArcBaseSignal<T1, T2> {};

/// A signal whose listeners take three arguments.
template <class T1, class T2, class T3>
class ArcSignal3 : public ArcBaseSignal<T1, T2, T3> {};

/// A signal whose listeners take four arguments.
template <class T1, class T2, class T3, class T4>
class ArcSignal4 : public ArcBaseSignal<T1, T2, T3, T4> {};

}  // namespace arc
