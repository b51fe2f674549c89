// The register window: the people kept, found by any part of their texts, opened, compared,
// annotated, removed, exported and imported.
#pragma once

#include "gui/person.h"
#include "people/person.h"
#include "widgets/people_model.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tormela::people {
class PeopleRegister;
}

namespace tormela::widgets {

class ComparisonWindow;
class FileDialogs;
class ImportJob;
class ImportWindow;
class MessageBoxes;

class RegisterWindow : public QWidget {
    Q_OBJECT

public:
    using enum PeopleModel::Column;

    // The window's size is kept in the application's settings between runs.
    RegisterWindow(people::PeopleRegister& peopleRegister, MessageBoxes& messageBoxes,
                   FileDialogs& fileDialogs, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // Reads the register again; the person with the id, when given, becomes the current row.
    void reload(std::optional<qint64> current = std::nullopt);

    // The selected people in the order the list shows them.
    QList<people::Entry> selectedEntries() const;
    // Whether removed people can be brought back (restoreRemoved()).
    bool canRestore() const { return !m_removed.isEmpty(); }
    QTableView* table() const { return m_table; }
    QLineEdit* searchBox() const { return m_search; }
    ComparisonWindow* comparisonWindow() const { return m_comparison; }
    // The last import's window; none before the first import.
    ImportWindow* importWindow() const { return m_importWindow; }
    bool isImporting() const;

signals:
    // The user chose to open this person in the main window.
    void openRequested(const gui::Person& person);
    // An import ended: done, stopped, or refused.
    void importFinished();

public slots:
    void openCurrent();
    void compareSelected();
    void removeSelected();
    // Brings back the people of the last removal not yet brought back (Ctrl+Z).
    void restoreRemoved();
    // F2: edits the note of the current row, whichever of its cells was clicked.
    void editNote();
    void exportSelected();
    void exportAll();
    // Reads the file in the background; its window shows the progress and the report.
    void importCsv();
    void askAboutSlippedRows();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void sizeColumns();
    // Shows the people of the last reading that the search finds.
    void showFound(std::optional<qint64> current = std::nullopt);
    void updateState();
    void sortByColumn(int column);
    bool saveNote(qint64 id, const QString& note);
    void exportPeople(const std::optional<QList<qint64>>& ids);

    people::PeopleRegister& m_register;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_fileDialogs;
    PeopleModel* m_model = nullptr;
    // The people of each removal, as they were in the file; the last removal last. Kept
    // while the window is open.
    QList<QList<people::Entry>> m_removed;
    QLineEdit* m_search = nullptr;
    QLabel* m_status = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_compare = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_exportSelected = nullptr;
    QPushButton* m_exportAll = nullptr;
    QPushButton* m_importButton = nullptr;
    ImportJob* m_import = nullptr;
    ImportWindow* m_importWindow = nullptr;
    ComparisonWindow* m_comparison = nullptr;
};

} // namespace tormela::widgets
