// The last people built or opened.
#include "widgets/recent_people.h"

#include "gui/gui_texts.h"
#include "gui/text_cut.h"
#include "widgets/main_window.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QAction>
#include <QMenu>

namespace tormela::widgets {
namespace {

// A menu line shows the beginning of a long name: a menu is as wide as its widest line.
constexpr qsizetype LabelLimit = 80;

QString menuLabel(const gui::Person& person) {
    QString label = gui::shortenedToUnits(gui::shownPersonLabel(person), LabelLimit);
    // An ampersand is text here, not a mnemonic.
    return label.replace(u'&', QStringLiteral("&&"));
}

} // namespace

RecentPeople::RecentPeople(MainWindow& window)
    : m_window(window), m_menu(std::make_unique<QMenu>()) {
    m_action =
        window.windowCommands()->addCommand(texts::recentPeopleCommand(), QKeySequence(), [] {});
    m_action->setObjectName(QStringLiteral("RecentPeople"));
    m_action->setMenu(m_menu.get());
    m_action->setEnabled(false);
    m_menu->setObjectName(QStringLiteral("RecentPeopleMenu"));
    connect(m_menu.get(), &QMenu::aboutToShow, this, &RecentPeople::fillMenu);
    connect(&window, &MainWindow::figureBuilt, this, &RecentPeople::remember);
}

RecentPeople::~RecentPeople() {
    delete m_action; // takes it out of the figure's commands
}

void RecentPeople::remember(const gui::Person& person) {
    m_people.removeAll(person);
    m_people.prepend(person);
    if (m_people.size() > Kept)
        m_people.resize(Kept);
    m_action->setEnabled(true);
}

void RecentPeople::fillMenu() {
    m_menu->clear();
    for (const gui::Person& person : std::as_const(m_people)) {
        QAction* open = m_menu->addAction(menuLabel(person));
        // The copy is what is opened, whatever the list has become by then.
        connect(open, &QAction::triggered, this, [this, person] { m_window.openPerson(person); });
    }
}

} // namespace tormela::widgets
