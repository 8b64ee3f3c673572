/*
 * Flattens the object tree under a window into a list of path and text pairs, and converts such a
 * list to tab-separated lines and back. shownTexts starts a recursive walk that appends to one
 * shared list, a parent's texts before those of its children. linesOf and textsOfLines rely on
 * escaped and unescaped being exact inverses, so a change to one needs the same change in the
 * other.
 */
#include "window_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextBrowser>
#include <QWidget>

#include <map>

namespace ferrolay::ui::test {

namespace {

// The folder a file dialog shows and the clock change from run to run.
bool holdsData(const QObject* o)
{
    const QString name = o->objectName();
    return name == QLatin1String("lookInCombo") || name == QLatin1String("sidebar")
        || name == QLatin1String("sbDate") || name == QLatin1String("sbTime");
}

QString nameOf(const QObject* o)
{
    // Unnamed objects go by their class name, so giving one an object name changes its path and
    // those of its descendants.
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

void walk(const QObject* o, const QString& where, QList<ShownText>& out)
{
    // Returning here drops the whole subtree too, since the children are visited further down.
    if (holdsData(o))
        return;
    // Empty texts leave no entry, so a cleared caption disappears from the list instead of showing
    // as blank.
    const auto add = [&](const char* what, const QString& text) {
        if (!text.isEmpty())
            out.append({where + QLatin1Char(':') + QLatin1String(what), text});
    };
    if (const auto* w = qobject_cast<const QWidget*>(o)) {
        if (w->isWindow())
            add("title", w->windowTitle());
        add("tip", w->toolTip());
        add("status", w->statusTip());
        add("whatsThis", w->whatsThis());
    }
    if (const auto* l = qobject_cast<const QLabel*>(o))
        add("text", l->text());
    else if (const auto* b = qobject_cast<const QAbstractButton*>(o))
        add("text", b->text());
    else if (const auto* g = qobject_cast<const QGroupBox*>(o))
        add("text", g->title());
    else if (const auto* m = qobject_cast<const QMenu*>(o))
        add("text", m->title());
    else if (const auto* e = qobject_cast<const QLineEdit*>(o))
        add("placeholder", e->placeholderText());
    else if (const auto* a = qobject_cast<const QAction*>(o))
        add("text", a->text());
    if (const auto* c = qobject_cast<const QComboBox*>(o))
        for (int i = 0; i < c->count(); ++i) {
            add("item", c->itemText(i));
            add("itemTip", c->itemData(i, Qt::ToolTipRole).toString());
        }
    if (const auto* list = qobject_cast<const QListWidget*>(o))
        for (int i = 0; i < list->count(); ++i)
            add("item", list->item(i)->text());
    // A header without a model has no section texts to ask for.
    if (const auto* h = qobject_cast<const QHeaderView*>(o); h && h->model())
        for (int i = 0; i < h->count(); ++i)
            add("section", h->model()->headerData(i, h->orientation()).toString());
    if (const auto* help = qobject_cast<const QTextBrowser*>(o)) {
        const QStringList lines = help->toPlainText().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            add("line", line.trimmed());
    }
    // Numbers same-named siblings under one parent: three unnamed labels become QLabel, QLabel#1
    // and QLabel#2. Inserting another before them shifts the later numbers.
    std::map<QString, int> seen;
    for (const QObject* child : o->children()) {
        const QString name = nameOf(child);
        const int n = seen[name]++;
        walk(child,
             where + QLatin1Char('/') + name + (n ? QStringLiteral("#%1").arg(n) : QString()), out);
    }
}

QString escaped(QString s)
{
    // Backslashes go first; otherwise the one added for a tab would itself be doubled, and
    // unescaped would give back a backslash and a "t".
    return s.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString unescaped(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // A lone backslash at the end is kept as it is, which also keeps the read of the next
        // character in range.
        if (s[i] != QLatin1Char('\\') || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        // Consuming both characters at once makes an escaped backslash followed by "n" come back
        // as those two characters, not a line end.
        const QChar c = s[++i];
        out += c == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
            : c == QLatin1Char('t')  ? QChar(QLatin1Char('\t'))
                                     : c;
    }
    return out;
}

} // namespace

QList<ShownText> shownTexts(const QString& scene, QWidget* window)
{
    QList<ShownText> out;
    // The scene replaces the window's own name at the head of each path; the window must not be
    // null.
    walk(window, scene, out);
    return out;
}

QString linesOf(const QList<ShownText>& texts)
{
    QString out;
    for (const ShownText& t : texts)
        out += escaped(t.where) + QLatin1Char('\t') + escaped(t.text) + QLatin1Char('\n');
    return out;
}

QList<ShownText> textsOfLines(const QString& lines)
{
    QList<ShownText> out;
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Escaped fields contain no raw tab, so the first one is the separator.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        out.append({unescaped(line.left(tab)), unescaped(line.mid(tab + 1))});
    }
    return out;
}

} // namespace ferrolay::ui::test
