/*
 * Builds accessibility nodes for single skinned controls. simpleElementInterface tests an object
 * against the element classes it knows and fills a Traits record with closures over that element.
 * ElementAccessible answers name, value, state and action queries by running those closures, so an
 * answer reflects the element at the moment of the query, and adds the result to what
 * QAccessibleWidget reports for states and actions. Text boxes and progress bars get subclasses
 * that also offer Qt's text and value interfaces. The closures capture plain pointers, so they may
 * run only while the element exists.
 */
#include "skin/accessibleelement.h"

#include "skin/accessibility.h"
#include "skin/accessiblecontainer.h"
#include "skin/navigationtab.h"
#include "skin/painting.h"
#include "skin/skinbutton.h"
#include "skin/skincheckbox.h"
#include "skin/skinhyperlink.h"
#include "skin/skiniconbutton.h"
#include "skin/skinlabel.h"
#include "skin/skinpicturebox.h"
#include "skin/skinprogressbar.h"
#include "skin/skintextbox.h"
#include "skin/skintitlebutton.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace tamberlo::skinaccess {

namespace {

// A caption as read: "&Y" is a mnemonic, "&&" an ampersand, "\r\n" a break.
QString readable(const QString& text) {
    QString s = skinpaint::plainLines(text);
    // Double ampersands are parked as character 1 so that the removal of single ones cannot take
    // them. "Save && E&xit" keeps its first ampersand through the removal and ends as "Save &
    // Exit"; with the steps in another order it would lose it.
    s.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QChar(1), QLatin1Char('&'));
    return s.trimmed();
}

// Gives a control without a caption, such as a button showing just a picture, its tool tip as a
// name. Both arguments are worked out before the call, whichever is used.
QString firstOf(const QString& a, const QString& b) {
    return a.isEmpty() ? b : a;
}

// Text box: the editor's own text interface, read through the box, so that
// the box is one node holding its whole content.
class TextBoxAccessible : public ElementAccessible, public QAccessibleTextInterface {
public:
    TextBoxAccessible(SkinTextBox* box, Traits traits)
        : ElementAccessible(box, std::move(traits)), box_(box) {}

    // These four overrides have to agree with each other. QAccessibleWidget would otherwise report
    // the box's child widgets, and the same content could be reached both as the box and as a node
    // beneath it.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    // The text interface is offered only while the editor provides one. The cast to the exact base
    // matters: with two base classes the text part lies at another address than the object, and
    // the void pointer returned carries no type to correct it.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && editorText())
            return static_cast<QAccessibleTextInterface*>(this);
        return ElementAccessible::interface_cast(t);
    }

    // The results are zeroed first, so a caller reads an empty selection when there is no editor
    // to fill them in.
    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        if (auto* t = editorText())
            t->selection(i, start, end);
    }
    int selectionCount() const override {
        return editorText() ? editorText()->selectionCount() : 0;
    }
    void addSelection(int start, int end) override {
        if (auto* t = editorText())
            t->addSelection(start, end);
    }
    void removeSelection(int i) override {
        if (auto* t = editorText())
            t->removeSelection(i);
    }
    void setSelection(int i, int start, int end) override {
        if (auto* t = editorText())
            t->setSelection(i, start, end);
    }
    int cursorPosition() const override {
        return editorText() ? editorText()->cursorPosition() : 0;
    }
    void setCursorPosition(int position) override {
        if (auto* t = editorText())
            t->setCursorPosition(position);
    }
    QString text(int start, int end) const override {
        return editorText() ? editorText()->text(start, end) : QString();
    }
    // The two-argument text() above hides the inherited one-argument form, so that form is
    // declared again here and passed on to the traits.
    QString text(QAccessible::Text t) const override { return ElementAccessible::text(t); }
    int characterCount() const override {
        return editorText() ? editorText()->characterCount() : 0;
    }
    QRect characterRect(int offset) const override {
        return editorText() ? editorText()->characterRect(offset) : QRect();
    }
    // Without an editor the answer is -1, meaning no character, because 0 would name the first
    // one.
    int offsetAtPoint(const QPoint& point) const override {
        return editorText() ? editorText()->offsetAtPoint(point) : -1;
    }
    void scrollToSubstring(int start, int end) override {
        if (auto* t = editorText())
            t->scrollToSubstring(start, end);
    }
    // Starts from an empty run at the offset, which is what the caller gets when there is no
    // editor.
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return editorText() ? editorText()->attributes(offset, start, end) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return editorText() ? editorText()->textBeforeOffset(offset, type, start, end) : QString();
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return editorText() ? editorText()->textAfterOffset(offset, type, start, end) : QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return editorText() ? editorText()->textAtOffset(offset, type, start, end) : QString();
    }

private:
    // Looked up anew on each call, since nothing here keeps the editor's interface alive between
    // calls. A null result means the box is gone or its editor has no text interface, and each
    // method above has to allow for it.
    QAccessibleTextInterface* editorText() const {
        if (!box_)
            return nullptr;
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(box_->editor());
        return editor ? editor->textInterface() : nullptr;
    }

    QPointer<SkinTextBox> box_;
};

// Progress bar: its position within its range.
class ProgressAccessible : public ElementAccessible, public QAccessibleValueInterface {
public:
    ProgressAccessible(SkinProgressBar* bar, Traits traits)
        : ElementAccessible(bar, std::move(traits)), bar_(bar) {}

    // Adds the value interface to what the element offers already; the four value methods below
    // read the bar directly, so they follow it without being notified.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return ElementAccessible::interface_cast(t);
    }
    QVariant currentValue() const override { return bar_->position(); }
    void setCurrentValue(const QVariant&) override {} // shows progress; not set by the user
    QVariant maximumValue() const override { return bar_->maximum(); }
    QVariant minimumValue() const override { return bar_->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SkinProgressBar* bar_;
};

} // namespace

// The base class is initialised before traits_, so the role is read from the parameter before the
// record is moved out of it.
ElementAccessible::ElementAccessible(QWidget* widget, Traits traits)
    : QAccessibleWidget(widget, traits.role), traits_(std::move(traits)) {
}

// The way up has to match the way down: the container lists its tabs beneath the page-tab list, so
// a tab naming the container as its parent would make the tree contradict itself. A tab whose
// holder has no container interface or no tab list falls back to the ordinary parent.
QAccessibleInterface* ElementAccessible::parent() const {
    // Navigation tabs are read inside their page-tab list.
    if (qobject_cast<NavigationTab*>(widget()))
        if (ContainerAccessible* holder = ContainerAccessible::of(widget()->parentWidget()))
            if (TabListAccessible* list = holder->tabList())
                return list;
    return QAccessibleWidget::parent();
}

QString ElementAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        // A name set on the widget goes before the one worked out by the traits, and an element
        // with neither has an empty name.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return traits_.name ? traits_.name() : QString();
    case QAccessible::Value:
        return traits_.value ? traits_.value() : QString();
    case QAccessible::Description:
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        // A trait description replaces the tip altogether. Without one the tip is compared with
        // the name: a button with no caption and the tip "Print" is already named "Print", so its
        // description is empty and the word is not read twice.
        if (traits_.description)
            return traits_.description();
        // The tip, unless it only repeats the name.
        return widget()->toolTip() == text(QAccessible::Name) ? QString() : widget()->toolTip();
    default:
        return QAccessibleWidget::text(t);
    }
}

// The closure gets the widget's own state by reference, so it can add flags and also overwrite
// those QAccessibleWidget has set.
QAccessible::State ElementAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (traits_.state)
        traits_.state(s);
    return s;
}

// The element's own action is put ahead of the inherited ones, and is left out while the widget is
// disabled. doAction tests the same conditions, so the two must be changed together.
QStringList ElementAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (traits_.press && widget()->isEnabled())
        names.prepend(traits_.toggles ? toggleAction() : pressAction());
    return names;
}

void ElementAccessible::doAction(const QString& actionName) {
    // The timer's closure holds its own copy of the press function and does not touch this
    // interface, which may be deleted before it runs. With the widget as context, Qt drops the
    // call if the widget is destroyed first.
    if (traits_.press && widget()->isEnabled() &&
        actionName == (traits_.toggles ? toggleAction() : pressAction())) {
        // Run on the next turn of the event loop, as a click does: a press that
        // opens a modal window must not hold the screen reader's call open.
        QTimer::singleShot(0, widget(), [press = traits_.press] { press(); });
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList ElementAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && traits_.press)
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

// The maximise button is named by what a click will do, so its name changes with the state of the
// window. An unknown number gives an empty name.
QString titleButtonName(int number, bool maximised) {
    switch (number) {
    case titleflag::Close:
        return QStringLiteral("关闭");
    case titleflag::Maximise:
        return maximised ? QStringLiteral("还原") : QStringLiteral("最大化");
    case titleflag::Minimise:
        return QStringLiteral("最小化");
    case titleflag::Menu:
        return QStringLiteral("主菜单");
    case titleflag::Appearance:
        return QStringLiteral("更换外观");
    default:
        return {};
    }
}

// The first matching class wins, and qobject_cast also accepts derived classes, so a class derived
// from another one tested here must come before it. Each match allocates a new interface; none is
// remembered here.
QAccessibleInterface* simpleElementInterface(QObject* object) {
    using Traits = ElementAccessible::Traits;
    if (auto* b = qobject_cast<SkinTitleButton*>(object)) {
        Traits t;
        t.role = QAccessible::Button;
        // Evaluated on each query, so the name follows the window as it is maximised and restored.
        t.name = [b] {
            return titleButtonName(b->number(), b->window() && b->window()->isMaximized());
        };
        t.press = [b] { b->click(); };
        return new ElementAccessible(b, std::move(t));
    }
    if (auto* tab = qobject_cast<NavigationTab*>(object)) {
        Traits t;
        t.role = QAccessible::PageTab;
        t.name = [tab] { return readable(tab->caption()); };
        // A tab reports both flags: selectable says that it can be chosen, selected that it is the
        // current one.
        t.state = [tab](QAccessible::State& s) {
            s.selectable = true;
            s.selected = tab->isSelected();
        };
        t.press = [tab] { tab->click(); };
        return new ElementAccessible(tab, std::move(t));
    }
    if (auto* b = qobject_cast<SkinButton*>(object)) {
        Traits t;
        t.role = QAccessible::Button;
        t.name = [b] { return firstOf(readable(b->caption()), b->toolTip()); };
        t.press = [b] { b->click(); };
        return new ElementAccessible(b, std::move(t));
    }
    if (auto* b = qobject_cast<SkinIconButton*>(object)) {
        Traits t;
        t.role = QAccessible::Button;
        t.name = [b] { return firstOf(readable(b->text()), b->toolTip()); };
        t.press = [b] { b->click(); };
        return new ElementAccessible(b, std::move(t));
    }
    if (auto* link = qobject_cast<SkinHyperlink*>(object)) {
        Traits t;
        t.role = QAccessible::Link;
        t.name = [link] { return firstOf(readable(link->text()), link->toolTip()); };
        // The target goes into the value, so it can be read apart from the link's visible text.
        t.value = [link] { return link->target(); };
        t.state = [](QAccessible::State& s) { s.linked = true; };
        t.press = [link] { link->click(); };
        return new ElementAccessible(link, std::move(t));
    }
    if (auto* label = qobject_cast<SkinLabel*>(object)) {
        Traits t;
        t.role = QAccessible::StaticText;
        // Ampersands are kept here, unlike in readable(): a label "R&D" is read as it stands,
        // where readable() would make it "RD".
        t.name = [label] { return skinpaint::plainLines(label->text()).trimmed(); };
        t.state = [](QAccessible::State& s) { s.readOnly = true; };
        return new ElementAccessible(label, std::move(t));
    }
    if (auto* box = qobject_cast<SkinCheckBox*>(object)) {
        Traits t;
        t.role = QAccessible::CheckBox;
        t.name = [box] { return readable(box->text()); };
        t.state = [box](QAccessible::State& s) {
            s.checkable = true;
            s.checked = box->isChecked();
        };
        t.press = [box] { box->click(); };
        // Makes actionNames and doAction use the toggle action in place of press; the closure run
        // is the same.
        t.toggles = true;
        return new ElementAccessible(box, std::move(t));
    }
    if (auto* bar = qobject_cast<SkinProgressBar*>(object)) {
        Traits t;
        t.role = QAccessible::ProgressBar;
        // Rounded to a whole percent: a fraction of 0.426 gives 42.6 and is read as "43%". No name
        // closure is set, so the bar has a name only if the widget was given an accessible name.
        t.value = [bar] { return QStringLiteral("%1%").arg(qRound(bar->fraction() * 100)); };
        t.state = [](QAccessible::State& s) { s.readOnly = true; };
        return new ProgressAccessible(bar, std::move(t));
    }
    if (auto* picture = qobject_cast<SkinPictureBox*>(object)) {
        Traits t;
        t.role = QAccessible::Graphic;
        t.name = [picture] { return picture->toolTip(); };
        return new ElementAccessible(picture, std::move(t));
    }
    if (auto* box = qobject_cast<SkinTextBox*>(object)) {
        Traits t;
        t.role = QAccessible::EditableText;
        t.name = [box] { return box->toolTip(); };
        t.value = [box] { return box->text(); };
        // Keyboard focus is held by the inner editor, not by the box, so the focused flag is taken
        // from there. Since the box hides its editor from the tree, a flag taken from the box
        // itself would leave the focus unreported.
        t.state = [box](QAccessible::State& s) {
            s.readOnly = box->isReadOnly();
            s.editable = !box->isReadOnly();
            s.multiLine = box->isMultiLine();
            s.focusable = true;
            s.focused = box->editor()->hasFocus();
        };
        return new TextBoxAccessible(box, std::move(t));
    }
    return nullptr;
}

} // namespace tamberlo::skinaccess
