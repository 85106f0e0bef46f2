/*
 * Sends UI script failures to GoogleTest as failures of the running test or, while a
 * TCaughtFailures lives, into its Messages.
 */
#include "tests/support/uitest.h"

namespace uitest {

namespace {

void ReportToTest(const String& message) { ADD_FAILURE() << message; }

// Script failures fail the running test.
const bool g_installed = [] {
    ui::test::SetFailureReporter(ReportToTest);
    return true;
}();

}  // namespace

TCaughtFailures::TCaughtFailures() {
    ui::test::SetFailureReporter([this](const String& message) { Messages.push_back(message); });
}

// Restores ReportToTest itself, not whatever reporter was set before.
TCaughtFailures::~TCaughtFailures() { ui::test::SetFailureReporter(ReportToTest); }

}  // namespace uitest
