/*
 * Captures the call stack while an error is constructed and turns its raw symbols into readable
 * function names; the text for what() is built on first request.
 */
#include "core/app/RuntimeException.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>
#include <memory>

namespace core::app {

namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0x...]"; the user is better served by the
// function's readable name alone.
QString readableFrame(const char* symbol)
{
    // For "app(_Z3foov+0x1f)" open is 3 and plus is 11, so the 7 characters between them are
    // demangled to "foo()". Without a bracket, or with no name before the plus, the whole text is
    // returned.
    const QString text = QString::fromLocal8Bit(symbol);
    const int open = text.indexOf(QLatin1Char('('));
    const int plus = text.indexOf(QLatin1Char('+'), open + 1);
    if (open < 0 || plus <= open + 1)
        return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return QString::fromLocal8Bit(demangled.get());
    return QString::fromLatin1(mangled);
}

} // namespace

QStringList captureStack(int skipFrames)
{
    constexpr int maxFrames = 64;
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    QStringList stack;
    if (!symbols)
        return stack;
    // Entry 0 is captureStack itself; the constructor passes 1 to leave itself out too.
    for (int i = 1 + skipFrames; i < count; ++i)
        stack << readableFrame(symbols.get()[i]);
    return stack;
}

RuntimeException::RuntimeException(const QString& message, int errorNumber)
    : mMessage(message), mErrorNumber(errorNumber), mStack(captureStack(1))
{
}

const char* RuntimeException::what() const noexcept
{
    // typeName is virtual and would give the base name inside the constructor, so the text is
    // built here; the member keeps the returned pointer valid.
    if (mWhat.isEmpty())
        mWhat = (typeName() + QStringLiteral(": ") + mMessage).toUtf8();
    return mWhat.constData();
}

} // namespace core::app
