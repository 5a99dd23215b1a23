#pragma once

#include <QString>

namespace core::app {

class RuntimeException;

// The report of an error that nothing else caught, as the user's box and the log show it.
namespace ErrorReport {

/// How many calls of the error's stack the report shows.
constexpr int StackEntries = 6;

/// "An error occured.", the kind, the number, the message (when there is one) and the first
/// StackEntries calls of the stack, one line each.
QString Text(const RuntimeException& error);

} // namespace ErrorReport

} // namespace core::app
