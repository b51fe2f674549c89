// The register window: the people kept, found by any part of their texts, opened, compared,
// annotated, removed, exported and imported.
#pragma once

#include "gui/person.h"
#include "people/person.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace tormela::people {
class PeopleRegister;
}

namespace tormela::widgets {

class ComparisonWindow;
class FileDialogs;
class MessageBoxes;
class PeopleModel;

class RegisterWindow : public QWidget {
    Q_OBJECT

public:
    enum Column {
        SurnameColumn,
        NameColumn,
        PatronymicColumn,
        DateColumn,
        NoteColumn,
        ChangedColumn,
        ColumnCount
    };

    RegisterWindow(people::PeopleRegister& peopleRegister, MessageBoxes& messageBoxes,
                   FileDialogs& fileDialogs, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // Reads the register again; the person with the id, when given, becomes the current row.
    void reload(std::optional<qint64> current = std::nullopt);

    // The selected people in the order the list shows them.
    QList<people::Entry> selectedEntries() const;
    QTableView* table() const { return m_table; }
    QLineEdit* searchBox() const { return m_search; }
    ComparisonWindow* comparisonWindow() const { return m_comparison; }

signals:
    // The user chose to open this person in the main window.
    void openRequested(const gui::Person& person);

public slots:
    void openCurrent();
    void compareSelected();
    void removeSelected();
    void exportSelected();
    void exportAll();
    void importCsv();

private:
    void createControls();
    // Shows the people of the last reading that the search finds.
    void showFound(std::optional<qint64> current = std::nullopt);
    void updateState();
    void sortByColumn(int column);
    bool saveNote(qint64 id, const QString& note);
    void exportPeople(const std::optional<QList<qint64>>& ids);

    people::PeopleRegister& m_register;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_fileDialogs;
    QList<people::Entry> m_all; // as last read
    PeopleModel* m_model = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_status = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_compare = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_exportSelected = nullptr;
    QPushButton* m_exportAll = nullptr;
    QPushButton* m_import = nullptr;
    ComparisonWindow* m_comparison = nullptr;
};

} // namespace tormela::widgets
