/*
 * Fills a combo box and, when its text changes, puts the first matching row in its place with the
 * added part selected, so the next letter typed overwrites that part. eventFilter sees a key
 * before the line edit does and sets the flags by which textChanged decides whether to complete.
 */
#include "markers/CategoryCompletion.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

CategoryCompletion::CategoryCompletion(QComboBox* box, QStringList categories) : QObject(box), mBox(box)
{
    std::sort(categories.begin(), categories.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    mRows = categories;
    // This comes first because it creates the line edit that the completer, the filter and the
    // signal below belong to.
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(mRows);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    // Listening starts after the text was emptied; earlier, that change would itself complete to
    // the first row.
    box->lineEdit()->installEventFilter(this);
    // Every change of the text, typed or set, as the user would see it.
    connect(box->lineEdit(), &QLineEdit::textChanged, this, &CategoryCompletion::textChanged);
}

std::optional<CategoryCompletion::Completed> CategoryCompletion::Complete(const QStringList& rows, const QString& text)
{
    // For "ba" and the rows "Bank" and "Bar" the result is "Bank" with the selection starting at
    // 2, so "nk" is selected.
    for (const QString& row : rows)
        if (row.size() >= text.size() && QStringView(row).left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            return Completed{row, text.size()};
    return std::nullopt;
}

bool CategoryCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace)
            IsBackspace = true;
        IsProgChange = false;
    } else if (event->type() == QEvent::KeyRelease) {
        IsBackspace = false;
    }
    return QObject::eventFilter(watched, event);
}

void CategoryCompletion::textChanged(const QString& text)
{
    if (IsBackspace || IsProgChange) {
        IsBackspace = false;
        return;
    }
    const auto completed = Complete(mRows, text);
    if (!completed) {
        IsBackspace = false;
        return;
    }
    IsProgChange = true;
    QLineEdit* edit = mBox->lineEdit();
    // setText emits textChanged again; IsProgChange makes that nested call return at once.
    edit->setText(completed->Text);
    edit->setSelection(int(completed->SelectionStart), int(completed->Text.size() - completed->SelectionStart));
    IsProgChange = false;
}
