// The register window.
#include "widgets/register_window.h"

#include "gui/atomic_file.h"
#include "gui/comparison.h"
#include "gui/gui_texts.h"
#include "gui/text_conversion.h"
#include "people/people_register.h"
#include "people/people_search.h"
#include "widgets/comparison_window.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_boxes.h"
#include "widgets/people_import.h"
#include "widgets/widget_texts.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tormela::widgets {

// The people a search finds, one row each; the note is edited in place.
class PeopleModel : public QAbstractTableModel {
public:
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int IdRole = Qt::UserRole + 1;

    PeopleModel(std::function<bool(qint64, const QString&)> saveNote, QObject* parent)
        : QAbstractTableModel(parent), m_saveNote(std::move(saveNote)) {}

    void setEntries(QList<people::Entry> entries) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    void setEditable(bool editable) { m_editable = editable; }
    const people::Entry& entry(int row) const { return m_entries[row]; }
    void updateEntry(const people::Entry& changed) {
        for (int row = 0; row < m_entries.size(); ++row) {
            if (m_entries[row].id == changed.id) {
                m_entries[row] = changed;
                emit dataChanged(index(row, 0), index(row, RegisterWindow::ColumnCount - 1));
            }
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : RegisterWindow::ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_entries.size())
            return {};
        const people::Entry& entry = m_entries[index.row()];
        if (role == IdRole)
            return entry.id;
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != SortRole &&
            role != Qt::ToolTipRole)
            return {};
        switch (index.column()) {
        case RegisterWindow::SurnameColumn:
            return entry.person.surname;
        case RegisterWindow::NameColumn:
            return entry.person.name;
        case RegisterWindow::PatronymicColumn:
            return entry.person.patronymic;
        case RegisterWindow::DateColumn:
            return role == SortRole ? dateSortKey(entry.person.date) : entry.person.date;
        case RegisterWindow::NoteColumn:
            return entry.note;
        case RegisterWindow::ChangedColumn:
            if (role == SortRole)
                return entry.changed;
            // Numbers, as the program writes dates, whatever the system's language.
            return entry.changed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case RegisterWindow::SurnameColumn:
            return texts::surnameColumn();
        case RegisterWindow::NameColumn:
            return texts::nameColumn();
        case RegisterWindow::PatronymicColumn:
            return texts::patronymicColumn();
        case RegisterWindow::DateColumn:
            return texts::dateColumn();
        case RegisterWindow::NoteColumn:
            return texts::noteColumn();
        case RegisterWindow::ChangedColumn:
            return texts::changedColumn();
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (m_editable && index.column() == RegisterWindow::NoteColumn)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() != RegisterWindow::NoteColumn)
            return false;
        const QString note = value.toString();
        if (note == m_entries[index.row()].note)
            return true;
        return m_saveNote(m_entries[index.row()].id, note);
    }

private:
    // Dates of the form DD.MM.YYYY sort by the calendar, before any other text.
    static QString dateSortKey(const QString& date) {
        const QDate parsed = QDate::fromString(date.trimmed(), QStringLiteral("dd.MM.yyyy"));
        return parsed.isValid() ? u'0' + parsed.toString(QStringLiteral("yyyyMMdd")) : u'1' + date;
    }

    std::function<bool(qint64, const QString&)> m_saveNote;
    QList<people::Entry> m_entries;
    bool m_editable = true;
};

namespace {

QString personText(const gui::Person& person) {
    // Marks that reorder or hide text are shown by their code in a question.
    return gui::visibleText(
        gui::personLabel(person.date, person.name, person.patronymic, person.surname));
}

} // namespace

RegisterWindow::RegisterWindow(people::PeopleRegister& peopleRegister, MessageBoxes& messageBoxes,
                               FileDialogs& fileDialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_register(peopleRegister), m_messageBoxes(messageBoxes),
      m_fileDialogs(fileDialogs) {
    setObjectName(QStringLiteral("RegisterWindow"));
    // Closing the main window ends the program, whether this window is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    createControls();
    resize(820, 480);
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::createControls() {
    auto* searchLabel = new QLabel(texts::searchLabel(), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("RegisterSearch"));
    m_search->setAccessibleName(texts::searchAccessibleName());
    m_search->setPlaceholderText(texts::searchPlaceholder());
    m_search->setClearButtonEnabled(true);
    // The clear button is a button of its own for screen readers: it needs a name too.
    if (auto* clear = m_search->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(texts::clearSearch());
    searchLabel->setBuddy(m_search);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("RegisterStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_model = new PeopleModel([this](qint64 id, const QString& note) { return saveNote(id, note); },
                              this);
    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(m_model);
    m_filter->setSortRole(PeopleModel::SortRole);
    m_filter->setSortLocaleAware(true);
    m_filter->setSortCaseSensitivity(Qt::CaseInsensitive);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("RegisterTable"));
    m_table->setAccessibleName(texts::peopleTableAccessibleName());
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(SurnameColumn, Qt::AscendingOrder);
    m_table->setTabKeyNavigation(false); // Tab leaves the list for the buttons
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);

    const auto button = [this](const QString& text, const char* name, auto slot) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QLatin1String(name));
        pushButton->setAccessibleName(QString(text).remove(u'&').remove(u'…'));
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, slot);
        return pushButton;
    };
    m_open = button(texts::openButton(), "RegisterOpen", &RegisterWindow::openCurrent);
    m_compare = button(texts::compareButton(), "RegisterCompare", &RegisterWindow::compareSelected);
    m_remove = button(texts::removeButton(), "RegisterRemove", &RegisterWindow::removeSelected);
    m_exportSelected = button(texts::exportSelectedButton(), "RegisterExportSelected",
                              &RegisterWindow::exportSelected);
    m_exportAll = button(texts::exportAllButton(), "RegisterExportAll", &RegisterWindow::exportAll);
    m_import = button(texts::importButton(), "RegisterImport", &RegisterWindow::importCsv);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* pushButton : {m_open, m_compare, m_remove})
        buttons->addWidget(pushButton);
    buttons->addStretch();
    for (QPushButton* pushButton : {m_exportSelected, m_exportAll, m_import})
        buttons->addWidget(pushButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    QWidget* order[] = {m_search, m_table,          m_open,      m_compare,
                        m_remove, m_exportSelected, m_exportAll, m_import};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_search, &QLineEdit::textChanged, this, [this] { showFound(); });
    // From the search box, Enter or Down goes to the first person found.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_table->setFocus();
        if (m_filter->rowCount() > 0)
            m_table->setCurrentIndex(m_filter->index(0, 0));
    });
    connect(m_table, &QTableView::activated, this, &RegisterWindow::openCurrent);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RegisterWindow::updateState);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RegisterWindow::updateState);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    auto* remove =
        new QShortcut(QKeySequence::Delete, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &RegisterWindow::removeSelected);
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    // Ctrl+1 … Ctrl+6 sort by a column, again to reverse: the headers without a mouse.
    for (int column = 0; column < ColumnCount; ++column) {
        auto* sort = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + column)), this);
        connect(sort, &QShortcut::activated, this, [this, column] { sortByColumn(column); });
    }
}

void RegisterWindow::sortByColumn(int column) {
    const QHeaderView* header = m_table->horizontalHeader();
    const Qt::SortOrder order = header->sortIndicatorSection() == column &&
                                        header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    m_table->sortByColumn(column, order);
}

void RegisterWindow::reload(std::optional<qint64> current) {
    auto listed = m_register.list();
    if (!listed)
        m_messageBoxes.inform(this, listed.reason);
    m_all = std::move(listed.value);
    showFound(current);
}

void RegisterWindow::showFound(std::optional<qint64> current) {
    if (!current) {
        const QModelIndex index = m_table->currentIndex();
        if (index.isValid())
            current = index.data(PeopleModel::IdRole).toLongLong();
    }
    const QList<people::Entry> found = people::filterBySearch(m_all, m_search->text());
    m_model->setEditable(m_register.isWritable());
    m_model->setEntries(found);

    if (current) {
        for (int row = 0; row < m_filter->rowCount(); ++row) {
            const QModelIndex index = m_filter->index(row, 0);
            if (index.data(PeopleModel::IdRole).toLongLong() == *current) {
                m_table->setCurrentIndex(index);
                m_table->selectRow(row);
                break;
            }
        }
    }
    setWindowTitle(m_register.isWritable() ? texts::registerWindowTitle()
                                           : texts::readOnlyRegisterWindowTitle());
    QString status = texts::peopleCount(int(found.size()), int(m_all.size()));
    if (!m_register.isWritable() && !m_register.stateReason().isEmpty())
        status = m_register.stateReason() + u'\n' + status;
    m_status->setText(status);
    m_status->setAccessibleName(status);
    updateState();
}

QList<people::Entry> RegisterWindow::selectedEntries() const {
    QModelIndexList rows = m_table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<people::Entry> entries;
    for (const QModelIndex& row : rows)
        entries << m_model->entry(m_filter->mapToSource(row).row());
    return entries;
}

void RegisterWindow::updateState() {
    const qsizetype selected = m_table->selectionModel()->selectedRows().size();
    const bool writable = m_register.isWritable();
    m_open->setEnabled(m_table->currentIndex().isValid() || selected > 0);
    m_compare->setEnabled(selected == 2);
    m_remove->setEnabled(writable && selected > 0);
    m_exportSelected->setEnabled(selected > 0);
    m_exportAll->setEnabled(m_model->rowCount() > 0 || !m_search->text().isEmpty());
    m_import->setEnabled(writable);
}

void RegisterWindow::openCurrent() {
    QModelIndex index = m_table->currentIndex();
    if (!index.isValid() && !m_table->selectionModel()->selectedRows().isEmpty())
        index = m_table->selectionModel()->selectedRows().first();
    if (!index.isValid())
        return;
    emit openRequested(m_model->entry(m_filter->mapToSource(index).row()).person);
}

void RegisterWindow::compareSelected() {
    const QList<people::Entry> entries = selectedEntries();
    if (entries.size() != 2)
        return;
    if (!m_comparison)
        m_comparison = new ComparisonWindow(m_messageBoxes, m_fileDialogs, this);
    m_comparison->setComparison(gui::comparePeople(entries[0].person, entries[1].person));
    m_comparison->show();
    m_comparison->raise();
    m_comparison->activateWindow();
}

void RegisterWindow::removeSelected() {
    const QList<people::Entry> entries = selectedEntries();
    if (entries.isEmpty() || !m_register.isWritable())
        return;
    QStringList names;
    QList<qint64> ids;
    for (const people::Entry& entry : entries) {
        names << personText(entry.person);
        ids << entry.id;
    }
    if (!m_messageBoxes.ask(this, texts::removeQuestion(names), texts::removeQuestionTitle()))
        return;
    if (const auto removed = m_register.remove(ids); !removed)
        m_messageBoxes.inform(this, removed.reason);
    reload();
}

bool RegisterWindow::saveNote(qint64 id, const QString& note) {
    if (const auto saved = m_register.setNote(id, note); !saved) {
        m_messageBoxes.inform(this, saved.reason);
        return false;
    }
    // The changed time is the register's; the row takes it from there.
    const auto listed = m_register.list();
    for (const people::Entry& entry : listed.value) {
        if (entry.id != id)
            continue;
        m_model->updateEntry(entry);
        for (people::Entry& kept : m_all)
            if (kept.id == id)
                kept = entry;
    }
    return true;
}

void RegisterWindow::exportSelected() {
    QList<qint64> ids;
    for (const people::Entry& entry : selectedEntries())
        ids << entry.id;
    if (!ids.isEmpty())
        exportPeople(ids);
}

void RegisterWindow::exportAll() {
    exportPeople(std::nullopt);
}

void RegisterWindow::exportPeople(const std::optional<QList<qint64>>& ids) {
    const auto target = chooseSaveTarget(
        m_fileDialogs, m_messageBoxes, this, texts::exportTitle(),
        QDir(documentsFolder()).filePath(texts::suggestedCsvName()), texts::csvFileFilters());
    if (!target)
        return;
    const QString path = target->path;
    const auto csv = ids ? m_register.exportCsv(*ids) : m_register.exportCsv();
    if (!csv) {
        m_messageBoxes.inform(this, csv.reason);
        return;
    }
    const auto error =
        gui::writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
            if (device.write(csv.value) == csv.value.size())
                return std::nullopt;
            return device.errorString();
        });
    if (error)
        m_messageBoxes.inform(this, gui::writeFailureMessage(path, *error));
}

void RegisterWindow::importCsv() {
    const QString path = m_fileDialogs.askOpenPath(this, texts::importTitle(), documentsFolder(),
                                                   texts::csvFileFilters());
    if (path.isEmpty())
        return;
    const ImportedPeople imported = readPeopleFile(path);
    if (!imported.error.isEmpty()) {
        m_messageBoxes.inform(this, imported.error);
        return;
    }
    QStringList report;
    if (imported.people.isEmpty()) {
        report << texts::importNothingRead(path);
    } else {
        const auto added = m_register.addMany(imported.people);
        if (!added) {
            m_messageBoxes.inform(this, added.reason);
            return;
        }
        report << texts::importedSummary(added.value.added, added.value.updated);
    }
    if (!imported.badRows.isEmpty())
        report << texts::importedBadRows(imported.badRows);
    reload();
    m_messageBoxes.inform(this, report.join(QStringLiteral("\n\n")));
}

} // namespace tormela::widgets
