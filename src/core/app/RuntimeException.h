#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace core::app {

// The program's one family of failures. Every error carries its kind's name, an error number,
// a message and the call stack where it was raised, so that the application-wide handler can
// report it without knowing where it came from.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(const QString& message = QString(), int errorNumber = 0);
    ~RuntimeException() override = default;

    /// The name of the error's kind, as the user and the log see it ("IOException").
    virtual QString typeName() const { return QStringLiteral("RuntimeException"); }
    int errorNumber() const { return mErrorNumber; }
    QString message() const { return mMessage; }
    /// One text per call, innermost first, captured when the error was made.
    QStringList stack() const { return mStack; }

    const char* what() const noexcept override;

protected:
    // The first entries of a raw trace are the capture itself; callers that build a stack by
    // hand (tests) can replace it.
    void setStack(const QStringList& stack) { mStack = stack; }

private:
    QString mMessage;
    int mErrorNumber = 0;
    QStringList mStack;
    mutable QByteArray mWhat;
};

#define CORVANDEL_DECLARE_EXCEPTION(Name)                                                  \
    class Name : public RuntimeException {                                                 \
    public:                                                                                \
        using RuntimeException::RuntimeException;                                          \
        QString typeName() const override { return QStringLiteral(#Name); }                \
    };

/// Reading or writing a file or folder failed.
CORVANDEL_DECLARE_EXCEPTION(IOException)
/// A file's content is not of the form its reader expects.
CORVANDEL_DECLARE_EXCEPTION(UnsupportedFormatException)
/// A value handed to an operation is not one it accepts.
CORVANDEL_DECLARE_EXCEPTION(InvalidArgumentException)
/// An index or position lies outside what it addresses.
CORVANDEL_DECLARE_EXCEPTION(OutOfBoundsException)
/// A connection or request failed.
CORVANDEL_DECLARE_EXCEPTION(NetworkException)
/// An XML document could not be read or built.
CORVANDEL_DECLARE_EXCEPTION(XmlException)

/// The call stack of the calling thread, innermost caller first, without this function.
QStringList captureStack(int skipFrames = 0);

} // namespace core::app
