#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace ferrolay::ui::test {

// One text the user reads: where it stands (the object names from the
// window down) and what it says.
struct ShownText {
    QString where;
    QString text;
    bool operator==(const ShownText&) const = default;
};

// Every text of a window and what it holds: titles, captions, tool tips,
// placeholders, menu entries, list and combo items, header sections. What
// the user typed or chose (line edits, the file lists) is data, not text.
QList<ShownText> shownTexts(const QString& scene, QWidget* window);

// One line each: "where<TAB>text", with tabs, line ends and backslashes
// escaped.
QString linesOf(const QList<ShownText>& texts);
QList<ShownText> textsOfLines(const QString& lines);

} // namespace ferrolay::ui::test
