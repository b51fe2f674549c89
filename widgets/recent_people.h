// «Недавние» in the canvas's menu: the last people whose figure was built, typed into the
// boxes or opened from the register; choosing one opens them again.
//
// Kept for the session only, in memory: a list of whom the practitioner looked at, and when,
// says more about their clients than the register does, and the register already keeps the
// people themselves from run to run.
#pragma once

#include "gui/person.h"

#include <QList>
#include <QObject>

#include <memory>

class QAction;
class QMenu;

namespace tormela::widgets {

class MainWindow;

class RecentPeople : public QObject {
    Q_OBJECT

public:
    static constexpr int Kept = 10;

    // Joins the window's figure commands; made after the window, destroyed before it.
    explicit RecentPeople(MainWindow& window);
    ~RecentPeople() override;

    // The most recent first; the same four texts once.
    const QList<gui::Person>& people() const { return m_people; }
    QAction* action() const { return m_action; }
    QMenu* menu() const { return m_menu.get(); }

private:
    void remember(const gui::Person& person);
    void fillMenu();

    MainWindow& m_window;
    QList<gui::Person> m_people;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_action = nullptr;
};

} // namespace tormela::widgets
