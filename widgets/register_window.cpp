// The register window.
#include "widgets/register_window.h"

#include "gui/atomic_file.h"
#include "gui/comparison.h"
#include "gui/gui_texts.h"
#include "people/people_register.h"
#include "people/people_search.h"
#include "widgets/comparison_window.h"
#include "widgets/file_dialogs.h"
#include "widgets/import_job.h"
#include "widgets/import_window.h"
#include "widgets/message_boxes.h"
#include "widgets/register_slips.h"
#include "widgets/widget_texts.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tormela::widgets {

namespace {

const QString GeometryKey = QStringLiteral("registerWindow/geometry");

// Of a removal's question: more names would make a box taller than the screen.
constexpr int NamesAsked = 10;

void showInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// The list of people. A cell's size hint depends on its text alone here (the list gives no
// font, colour, icon or check box of its own), so a column's width asks the delegate once for
// each distinct text among the rows Qt's table looks at, in the same order: the same width,
// and a fraction of the text layouts where names, patronymics and times repeat.
class PeopleTable : public QTableView {
public:
    using QTableView::QTableView;
    int sizeHintForColumn(int column) const override;
};

int PeopleTable::sizeHintForColumn(int column) const {
    QAbstractItemModel* const model = this->model();
    if (!model)
        return -1;
    ensurePolished();
    const QHeaderView* const rows = verticalHeader();
    const int precision = horizontalHeader()->resizeContentsPrecision();
    const int last = model->rowCount(rootIndex()) - 1;
    const int top = std::max(0, rows->visualIndexAt(0));
    int bottom = rows->visualIndexAt(viewport()->height());
    if (!isVisible() || bottom == -1)
        bottom = last;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QSet<QString> measured;
    int hint = 0;
    int processed = 0;
    const auto measure = [&](int logicalRow) {
        const QModelIndex index = model->index(logicalRow, column, rootIndex());
        ++processed;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (measured.contains(text))
            return;
        measured.insert(text);
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    };
    // The rows in view first, then alternately those above and below them.
    int row = top;
    for (; row <= bottom; ++row) {
        const int logicalRow = rows->logicalIndex(row);
        if (rows->isSectionHidden(logicalRow))
            continue;
        measure(logicalRow);
        if (processed == precision)
            break;
    }
    int above = top;
    int below = row - 1;
    if (precision == 0)
        processed = 0; // none more
    while (processed != precision && (above > 0 || below < last)) {
        int logicalRow = -1;
        if ((processed % 2 && above > 0) || below == last) {
            while (above > 0 && logicalRow < 0) {
                const int candidate = rows->logicalIndex(--above);
                if (!rows->isSectionHidden(candidate))
                    logicalRow = candidate;
            }
        } else {
            while (below < last && logicalRow < 0) {
                const int candidate = rows->logicalIndex(++below);
                if (!rows->isSectionHidden(candidate))
                    logicalRow = candidate;
            }
        }
        if (logicalRow >= 0)
            measure(logicalRow);
    }
    return showGrid() ? hint + 1 : hint;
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
    restoreGeometry(QSettings().value(GeometryKey).toByteArray());
}

RegisterWindow::~RegisterWindow() {
    // The program ends with the main window, this one perhaps still open.
    if (isVisible())
        QSettings().setValue(GeometryKey, saveGeometry());
}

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

    m_table = new PeopleTable(this);
    m_table->setObjectName(QStringLiteral("RegisterTable"));
    m_table->setAccessibleName(texts::peopleTableAccessibleName());
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // F2 is the window's shortcut (editNote()), for whichever cell of the row is current.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(SurnameColumn, Qt::AscendingOrder);
    m_table->setTabKeyNavigation(false); // Tab leaves the list for the buttons
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // Every row is one line of the same font: the view need not ask each row its height.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);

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
    m_restore = button(texts::restoreButton(), "RegisterRestore", &RegisterWindow::restoreRemoved);
    m_exportSelected = button(texts::exportSelectedButton(), "RegisterExportSelected",
                              &RegisterWindow::exportSelected);
    m_exportAll = button(texts::exportAllButton(), "RegisterExportAll", &RegisterWindow::exportAll);
    m_importButton = button(texts::importButton(), "RegisterImport", &RegisterWindow::importCsv);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* pushButton : {m_open, m_compare, m_remove, m_restore})
        buttons->addWidget(pushButton);
    buttons->addStretch();
    for (QPushButton* pushButton : {m_exportSelected, m_exportAll, m_importButton})
        buttons->addWidget(pushButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    QWidget* order[] = {m_search,  m_table,          m_open,      m_compare,     m_remove,
                        m_restore, m_exportSelected, m_exportAll, m_importButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_search, &QLineEdit::textChanged, this, [this] { showFound(); });
    // From the search box, Enter opens the selected person; with nobody selected it goes to
    // the first person found, as Down does (eventFilter()).
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_table->selectionModel()->isSelected(m_table->currentIndex())) {
            openCurrent();
            return;
        }
        m_table->setFocus();
        if (m_model->rowCount() > 0)
            m_table->setCurrentIndex(m_model->index(0, 0));
    });
    m_search->installEventFilter(this);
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
    auto* restore = new QShortcut(QKeySequence::Undo, this);
    connect(restore, &QShortcut::activated, this, &RegisterWindow::restoreRemoved);
    auto* editNote = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(editNote, &QShortcut::activated, this, &RegisterWindow::editNote);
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
    if (!current) {
        const QModelIndex index = m_table->currentIndex();
        if (index.isValid())
            current = index.data(PeopleModel::IdRole).toLongLong();
    }
    auto listed = m_register.list();
    if (!listed)
        m_messageBoxes.inform(this, listed.reason);
    const bool first = m_model->allCount() == 0;
    m_model->setEditable(m_register.isWritable());
    m_model->setEntries(std::move(listed.value));
    if (first)
        sizeColumns();
    showFound(current);
}

// Each column as wide as its title and the texts of the rows looked at, up to a third of the
// screen; the note takes the rest. Qt looks at the visible rows and a thousand others.
void RegisterWindow::sizeColumns() {
    QHeaderView* header = m_table->horizontalHeader();
    const int widest = (screen() ? screen()->availableGeometry().width() : 1280) / 3;
    for (int column = 0; column < ColumnCount; ++column) {
        if (column == NoteColumn)
            continue;
        m_table->resizeColumnToContents(column);
        header->resizeSection(column, std::min(header->sectionSize(column), widest));
    }
    // The note is the last column but one: the changed time keeps its own width and the
    // note shares out what is left.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NoteColumn, QHeaderView::Stretch);
}

void RegisterWindow::showFound(std::optional<qint64> current) {
    if (!current) {
        const QModelIndex index = m_table->currentIndex();
        if (index.isValid())
            current = index.data(PeopleModel::IdRole).toLongLong();
    }
    m_model->setQuery(m_search->text());
    if (current) {
        if (const auto row = m_model->rowOf(*current)) {
            m_table->setCurrentIndex(m_model->index(*row, 0));
            m_table->selectRow(*row);
        }
    }
    setWindowTitle(m_register.isWritable() ? texts::registerWindowTitle()
                                           : texts::readOnlyRegisterWindowTitle());
    QString status = texts::peopleCount(m_model->rowCount(), m_model->allCount());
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
        entries << m_model->entry(row.row());
    return entries;
}

void RegisterWindow::updateState() {
    const qsizetype selected = m_table->selectionModel()->selectedRows().size();
    const bool writable = m_register.isWritable();
    m_open->setEnabled(m_table->currentIndex().isValid() || selected > 0);
    m_compare->setEnabled(selected == 2);
    m_remove->setEnabled(writable && selected > 0);
    m_restore->setEnabled(writable && canRestore());
    m_exportSelected->setEnabled(selected > 0);
    m_exportAll->setEnabled(m_model->rowCount() > 0 || !m_search->text().isEmpty());
    m_importButton->setEnabled(writable && !isImporting());
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    // Down from the search box goes into the list: to the selected person, or the first found.
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        if (m_model->rowCount() == 0)
            return true;
        m_table->setFocus();
        if (!m_table->selectionModel()->isSelected(m_table->currentIndex())) {
            m_table->setCurrentIndex(m_model->index(0, 0));
            m_table->selectRow(0);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
    QSettings().setValue(GeometryKey, saveGeometry());
    // Removed people can be brought back while the window is open; after that they are gone.
    m_removed.clear();
    updateState();
    QWidget::closeEvent(event);
}

void RegisterWindow::openCurrent() {
    QModelIndex index = m_table->currentIndex();
    if (!index.isValid() && !m_table->selectionModel()->selectedRows().isEmpty())
        index = m_table->selectionModel()->selectedRows().first();
    if (!index.isValid())
        return;
    emit openRequested(m_model->entry(index.row()).person);
}

void RegisterWindow::editNote() {
    const QModelIndex current = m_table->currentIndex();
    // Not again while the editor is open (its F2 reaches the window's shortcut).
    const QWidget* focused = QApplication::focusWidget();
    if (!current.isValid() || (focused && m_table->viewport()->isAncestorOf(focused)))
        return;
    const QModelIndex note = m_model->index(current.row(), NoteColumn);
    if (!(note.flags() & Qt::ItemIsEditable))
        return;
    m_table->setFocus();
    m_table->setCurrentIndex(note);
    m_table->selectRow(note.row());
    m_table->edit(note);
}

void RegisterWindow::compareSelected() {
    const QList<people::Entry> entries = selectedEntries();
    if (entries.size() != 2)
        return;
    if (!m_comparison)
        m_comparison = new ComparisonWindow(m_messageBoxes, m_fileDialogs, this);
    m_comparison->setComparison(gui::comparePeople(entries[0].person, entries[1].person));
    showInFront(m_comparison);
}

void RegisterWindow::removeSelected() {
    const QList<people::Entry> entries = selectedEntries();
    if (entries.isEmpty() || !m_register.isWritable())
        return;
    QStringList names;
    QList<qint64> ids;
    for (const people::Entry& entry : entries) {
        if (names.size() < NamesAsked)
            names << gui::shownPersonLabel(entry.person);
        ids << entry.id;
    }
    const int more = int(entries.size() - names.size());
    // Нет is the default answer: Enter pressed by habit removes nobody.
    if (!m_messageBoxes.ask(this, texts::removeQuestion(names, more), texts::removeQuestionTitle(),
                            MessageBoxes::Answer::No))
        return;
    const auto removed = m_register.remove(ids);
    if (!removed)
        m_messageBoxes.inform(this, removed.reason);
    else if (!removed.value.isEmpty())
        m_removed.append(removed.value);
    reload();
}

void RegisterWindow::restoreRemoved() {
    if (m_removed.isEmpty() || !m_register.isWritable())
        return;
    const auto restored = m_register.restore(m_removed.last());
    if (!restored) {
        m_messageBoxes.inform(this, restored.reason);
        return;
    }
    m_removed.removeLast();
    reload(restored.value.isEmpty() ? std::nullopt : std::optional(restored.value.first()));
    // The people brought back are the selection, where the search shows them.
    QItemSelection selection;
    for (qint64 id : restored.value)
        if (const auto row = m_model->rowOf(id))
            selection.select(m_model->index(*row, 0), m_model->index(*row, ColumnCount - 1));
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool RegisterWindow::saveNote(qint64 id, const QString& note) {
    if (const auto saved = m_register.setNote(id, note); !saved) {
        m_messageBoxes.inform(this, saved.reason);
        return false;
    }
    // The changed time is the register's; the row takes it from there.
    const auto listed = m_register.list();
    for (const people::Entry& entry : listed.value)
        if (entry.id == id)
            m_model->updateEntry(entry);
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
        QDir(documentsFolder()).filePath(texts::suggestedCsvName()), texts::exportFileFilters());
    if (!target)
        return;
    const QString path = target->path;
    const csv::CsvForm form = target->filter == 0 ? csv::CsvForm::Spreadsheet : csv::CsvForm::Plain;
    const auto exported = ids ? m_register.exportCsv(*ids, form) : m_register.exportCsv(form);
    if (!exported) {
        m_messageBoxes.inform(this, exported.reason);
        return;
    }
    const QByteArray& bytes = exported.value.csv;
    // The people's data is private, as the register itself is.
    const auto error = gui::writeFileAtomically(
        path,
        [&](QIODevice& device) -> std::optional<QString> {
            if (device.write(bytes) == bytes.size())
                return std::nullopt;
            return device.errorString();
        },
        QFile::ReadOwner | QFile::WriteOwner);
    if (error)
        m_messageBoxes.inform(this, gui::writeFailureMessage(path, *error));
    else if (!exported.value.missing.isEmpty())
        m_messageBoxes.inform(
            this, texts::exportedWithoutMissing(ids->size() - exported.value.missing.size(),
                                                exported.value.missing.size()));
}

void RegisterWindow::importCsv() {
    if (isImporting()) {
        showInFront(m_importWindow);
        return;
    }
    const QString path = m_fileDialogs.askOpenPath(this, texts::importTitle(), documentsFolder(),
                                                   texts::csvFileFilters());
    if (path.isEmpty())
        return;
    // The last import's window goes with its job.
    delete m_importWindow;
    delete m_import;
    m_import = new ImportJob(m_register, path, this);
    m_importWindow = new ImportWindow(*m_import, m_messageBoxes, m_fileDialogs, this);
    // The window shows once the file's header was read; a file that cannot be read at all is
    // said in a message.
    connect(m_import, &ImportJob::opened, m_importWindow, [this] { showInFront(m_importWindow); });
    connect(m_import, &ImportJob::finished, this, [this] {
        updateState();
        if (m_import->isOpened()) {
            askAboutSlippedRows();
            reload();
            emit importFinished();
            return;
        }
        m_importWindow->hide();
        emit importFinished();
        m_messageBoxes.inform(this, m_import->error());
    });
    m_import->start();
    updateState();
}

// The rows with slips were kept aside: each slip by its file line, then fixed, as in the
// file, or not at all. A stopped or failed import adds nothing more.
void RegisterWindow::askAboutSlippedRows() {
    if (m_import->slippedRows().isEmpty() || m_import->wasStopped() || !m_import->error().isEmpty())
        return;
    const bool fixable = m_import->anySlippedFix();
    const SlipsAnswer answer =
        askAboutSlips(m_messageBoxes, m_importWindow,
                      texts::importSlipsQuestion(m_import->slipLines(), fixable), fixable);
    if (answer == SlipsAnswer::Cancel)
        return;
    const QString error = m_import->addSlippedRows(answer == SlipsAnswer::Fix);
    if (!error.isEmpty())
        m_messageBoxes.inform(m_importWindow, error);
}

bool RegisterWindow::isImporting() const {
    return m_import && m_import->isRunning();
}

} // namespace tormela::widgets
