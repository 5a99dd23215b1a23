#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class QComboBox;

// Completes a category combo box as the user types: the first row that begins with the text
// (letter case ignored) replaces it, the completed part selected. Backspace never completes;
// every other change does, Delete included, so an emptied text completes to the first row.
class CategoryCompletion : public QObject {
    Q_OBJECT
public:
    /// Takes over `box` (editable, Qt's own completer removed) and fills it with `categories`
    /// sorted ascending; nothing is chosen.
    CategoryCompletion(QComboBox* box, QStringList categories);

    /// The completed text and where its selection starts.
    struct Completed {
        QString Text;
        qsizetype SelectionStart = 0;
    };
    /// The first of `rows` that begins with `text`, letter case ignored; none when no row does.
    static std::optional<Completed> Complete(const QStringList& rows, const QString& text);

    bool IsBackspace = false;  // from a Backspace press until its release
    bool IsProgChange = false; // while the completion itself sets the text

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);

    QComboBox* mBox;
    QStringList mRows;
};
