// The register's two commands of the main window.
#include "widgets/register_commands.h"

#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "people/people_register.h"
#include "widgets/canvas.h"
#include "widgets/main_window.h"
#include "widgets/message_boxes.h"
#include "widgets/register_slips.h"
#include "widgets/register_window.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QToolTip>

namespace tormela::widgets {

// Puts the person from the window's boxes into the register, shows the register window and looks
// up a kept note, all through one PeopleRegister object. The constructor calls no open on it: the
// two commands do so through ensureOpen, which may ask the user, and noteOf by a path of its own
// that stays silent. Adding goes in a fixed order: open, ask about slips, ask about a look-alike,
// add, then reload the register window if there is one. A cancel or a failure at any of the steps
// before the add leaves the register without the person.
RegisterCommands::RegisterCommands(MainWindow& window, MessageBoxes& messageBoxes,
                                   FileDialogs& fileDialogs, QString registerPath)
    : m_window(window), m_messageBoxes(messageBoxes), m_fileDialogs(fileDialogs),
      m_register(std::make_unique<people::PeopleRegister>(std::move(registerPath))) {
    // In the canvas's context menu with the figure's commands, and on the window's shortcuts;
    // neither needs a figure.
    WindowCommands* commands = window.windowCommands();
    m_addAction = commands->addCommand(texts::addToRegisterCommand(),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                                       [this] { addCurrentPerson(); });
    m_addAction->setObjectName(QStringLiteral("AddToRegister"));
    m_openAction = commands->addCommand(texts::openRegisterCommand(),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                                        [this] { openRegister(); });
    m_openAction->setObjectName(QStringLiteral("OpenRegister"));
}

RegisterCommands::~RegisterCommands() {
    // The actions call this object: they go with it.
    delete m_addAction;
    delete m_openAction;
}

// True means that the register can at least be read: ReadOnly passes too, so a caller that writes
// must still check the outcome of its own call, as addCurrentPerson does with add(). Every path
// that returns false after a failure has already told the user why, so callers just return.
bool RegisterCommands::ensureOpen() {
    if (m_register->state() == people::OpenState::ReadWrite ||
        m_register->state() == people::OpenState::ReadOnly)
        return true;
    const people::Outcome opened = m_register->open();
    if (opened)
        return true;
    // The state is looked at again after the failed open, because only a damaged file may be moved
    // aside. Any other failure is reported and the file stays where it is.
    if (m_register->state() != people::OpenState::Damaged) {
        m_messageBoxes.inform(&m_window, opened.reason);
        return false;
    }
    if (!m_messageBoxes.ask(&m_window, texts::damagedRegisterQuestion(opened.reason),
                            texts::damagedRegisterTitle()))
        return false;
    const auto moved = m_register->moveAside();
    if (!moved) {
        m_messageBoxes.inform(&m_window, moved.reason);
        return false;
    }
    // The second open runs only after the move succeeded. The user hears of the move whether or
    // not this open works; when it fails, its reason follows on a second line.
    const people::Outcome fresh = m_register->open();
    m_messageBoxes.inform(&m_window, fresh ? texts::movedAside(moved.value)
                                           : texts::movedAside(moved.value) + u'\n' + fresh.reason);
    return bool(fresh);
}

void RegisterCommands::addCurrentPerson() {
    if (!ensureOpen())
        return;
    gui::Person person = m_window.person();
    // Nothing with a slip is kept without asking; the fix is the window's own, which mends
    // the boxes and builds again, so that what is kept is what is shown.
    const InputSlips slips = gui::checkPerson(person);
    // Three answers lead on from here: Cancel keeps nothing, AsTyped goes on with the person
    // already read, Fix changes the boxes first.
    if (slips.Any()) {
        const SlipsAnswer answer = askAboutSlips(
            m_messageBoxes, &m_window,
            texts::addSlipsQuestion(gui::personSlipLines(person, slips), slips.AnyFixable()),
            slips.AnyFixable());
        if (answer == SlipsAnswer::Cancel)
            return;
        if (answer == SlipsAnswer::Fix) {
            m_window.fixInput();
            // person is a copy taken before the fix, so it is read again; without this the
            // unmended texts would be added.
            person = m_window.person();
        }
    }
    // Someone kept who looks the same is most likely the same person typed another way.
    if (const auto kept = m_register->list()) {
        // A person kept with exactly the same texts gives no look-alike and so no question; add()
        // then reports isNew as false. If the list cannot be read, the question is skipped and
        // add() gives its own outcome.
        if (const auto same = lookAlikeOf(kept.value, person)) {
            if (!m_messageBoxes.ask(&m_window,
                                    texts::lookAlikeQuestion(gui::shownPersonLabel(same->person),
                                                             gui::shownPersonLabel(person)),
                                    {}, MessageBoxes::Answer::No))
                return;
        }
    }
    const auto added = m_register->add(person);
    if (!added) {
        m_messageBoxes.inform(&m_window, added.reason);
        return;
    }
    if (m_registerWindow)
        m_registerWindow->reload(added.value.id);
    const QString label = gui::shownPersonLabel(person);
    QWidget* canvas = m_window.canvas();
    QToolTip::showText(canvas->mapToGlobal(QPoint(8, 8)),
                       added.value.isNew ? texts::addedToRegister(label)
                                         : texts::alreadyInRegister(label),
                       canvas);
}

void RegisterCommands::openRegister() {
    if (!ensureOpen())
        return;
    // The window is made once and used again at later openings. The connection belongs inside this
    // block: made at each opening, it would open a chosen person several times over.
    if (!m_registerWindow) {
        m_registerWindow =
            std::make_unique<RegisterWindow>(*m_register, m_messageBoxes, m_fileDialogs);
        connect(m_registerWindow.get(), &RegisterWindow::openRequested, this,
                [this](const gui::Person& person) {
                    m_window.openPerson(person);
                    m_window.raise();
                    m_window.activateWindow();
                });
    }
    m_registerWindow->reload();
    m_registerWindow->show();
    m_registerWindow->raise();
    m_registerWindow->activateWindow();
}

// Does not use ensureOpen, which shows message boxes. The file's existence is tested before open()
// is tried. A person kept with an empty note gives an empty string, which is not the same as no
// value.
std::optional<QString> RegisterCommands::noteOf(const gui::Person& person) {
    const bool open = m_register->state() == people::OpenState::ReadWrite ||
                      m_register->state() == people::OpenState::ReadOnly;
    if (!open && (!QFileInfo::exists(m_register->path()) || !m_register->open()))
        return std::nullopt;
    const auto listed = m_register->list();
    if (!listed)
        return std::nullopt;
    for (const people::Entry& entry : listed.value)
        if (entry.person == person)
            return entry.note;
    return std::nullopt;
}

} // namespace tormela::widgets
