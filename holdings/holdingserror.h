#pragma once
#include <QString>
#include <functional>

// The holdings window's routines report a fault with the runtime's
// "System Error" box, naming the routine. The calculations live here without
// a screen, so the window puts its box in place of the default (a log line).
namespace HoldingsError {
void setReporter(std::function<void(const QString &procedure)> reporter);
void report(const QString &procedure);

// A 32-bit sum or product out of range, a text that is no number, a division
// by zero: what ends a routine with its own report.
struct Fault
{
};
}
