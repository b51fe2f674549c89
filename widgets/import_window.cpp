// The import's own window.
#include "widgets/import_window.h"

#include "gui/atomic_file.h"
#include "gui/gui_texts.h"
#include "widgets/file_dialogs.h"
#include "widgets/import_job.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"

#include <QAbstractListModel>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QIODevice>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <vector>

namespace tormela::widgets {

// The lines not read, kept small: a line number and the index of its reason, each reason
// once, so that a million bad lines take some 16 MB and not a string each.
class BadLinesModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Adds a batch at the end. An empty one must return first, since the range announced to the
    // view would end before it began; with 10 rows present, 3 more are announced as 10 to 12.
    void append(const QList<BadLine>& lines) {
        if (lines.isEmpty())
            return;
        beginInsertRows({}, rowCount(), rowCount() + int(lines.size()) - 1);
        for (const BadLine& line : lines) {
            auto known = m_reasonIndex.constFind(line.reason);
            if (known == m_reasonIndex.cend()) {
                // The size before the append is the index the new reason is about to get, so the
                // two statements must keep this order. Lines with reasons A, B, A are stored with
                // 0, 1, 0, and m_reasons holds two strings.
                known = m_reasonIndex.insert(line.reason, int(m_reasons.size()));
                m_reasons.append(line.reason);
            }
            m_lines.push_back({line.line, *known});
        }
        endInsertRows();
    }
    // Puts the line together on demand, for the view and for the report alike. The row isn't
    // checked here; callers keep it below rowCount().
    QString text(int row) const {
        const Line& line = m_lines[std::size_t(row)];
        return texts::importRow(line.line, m_reasons[line.reason]);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    // The tooltip gives the same text as the row, which helps when a long reason is cut off at the
    // window's edge.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() ||
            (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return text(index.row());
    }

private:
    // 12 bytes of data, padded to 16 where qint64 is aligned to 8. reason is an index into
    // m_reasons, whose entries are never removed or reordered.
    struct Line {
        qint64 line;
        int reason;
    };
    std::vector<Line> m_lines;
    QStringList m_reasons;
    QHash<QString, int> m_reasonIndex;
};

// Builds the widgets, then follows the job through its signals. The job, the message boxes and the
// file dialogs are kept as references, so they must outlive the window.
ImportWindow::ImportWindow(ImportJob& job, MessageBoxes& messageBoxes, FileDialogs& fileDialogs,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), m_job(job), m_messageBoxes(messageBoxes),
      m_fileDialogs(fileDialogs) {
    setObjectName(QStringLiteral("ImportWindow"));
    // The application may quit when its other windows are closed, even if this one is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(texts::importWindowTitle(QFileInfo(job.path()).fileName()));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ImportSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->setAccessibleName(texts::importProgressAccessibleName());
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);

    m_model = new BadLinesModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ImportBadLines"));
    m_list->setAccessibleName(texts::badLinesAccessibleName());
    m_list->setModel(m_model);
    // One line each, the same height: a million of them scroll without being measured.
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(false);

    const auto button = [this](const QString& text, const char* name) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QLatin1String(name));
        // Screen readers get the caption without the shortcut mark and the ellipsis; the copy
        // leaves the visible text as it was.
        pushButton->setAccessibleName(QString(text).remove(u'&').remove(u'…'));
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    m_stop = button(texts::stopImportButton(), "ImportStop");
    m_save = button(texts::saveImportReportButton(), "ImportSaveReport");
    QPushButton* close = button(texts::closeButton(), "ImportClose");
    connect(m_stop, &QPushButton::clicked, &m_job, &ImportJob::stop);
    connect(m_save, &QPushButton::clicked, this, &ImportWindow::saveReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_stop);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // Both go through close() and so through closeEvent(), which stops the job as the button does.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    // For each batch the job emits badLinesRead before progressed, so the list already holds the
    // lines that the summary then counts.
    connect(&m_job, &ImportJob::badLinesRead, m_model, &BadLinesModel::append);
    connect(&m_job, &ImportJob::progressed, this, &ImportWindow::showState);
    connect(&m_job, &ImportJob::finished, this, &ImportWindow::showState);
    resize(560, 420);
    showState();
}

ImportWindow::~ImportWindow() = default;

QString ImportWindow::summary() const {
    return m_summary->text();
}

// Rebuilds the whole display from the job's current values and remembers nothing between calls, so
// one slot serves both progress and the end.
void ImportWindow::showState() {
    QStringList lines;
    const bool running = m_job.isRunning();
    if (running) {
        lines << texts::importReading(m_job.rowsRead());
    } else if (m_job.added() + m_job.updated() == 0 && !m_job.wasStopped() &&
               m_job.error().isEmpty()) {
        lines << texts::importNothingRead(m_job.path());
    } else {
        // Also reached with both counts at 0 after a stop or an error, so that the reason below
        // still has a summary to follow.
        lines << texts::importedSummary(m_job.added(), m_job.updated());
        if (m_job.notesJoined() > 0)
            lines << texts::importedNotesJoined(m_job.notesJoined());
        if (m_job.wasStopped())
            lines << texts::importStopped();
        else if (!m_job.error().isEmpty())
            lines << texts::importInterrupted(m_job.error());
    }
    if (!m_job.unknownColumns().isEmpty())
        lines << texts::importUnknownColumns(m_job.unknownColumns());
    if (m_job.badLineCount() > 0)
        lines << texts::importBadLineCount(m_job.badLineCount());
    const QString text = lines.join(u'\n');
    m_summary->setText(text);
    m_summary->setAccessibleName(text);
    if (m_job.progress() < 0 && running) {
        m_progress->setRange(0, 0); // moving, without a share
    } else {
        // Set again each time, because the branch above may have left the range at 0 to 0. A
        // progress of 0.4567 becomes step 456.
        m_progress->setRange(0, 1000);
        m_progress->setValue(running ? int(m_job.progress() * 1000) : 1000);
    }
    m_progress->setVisible(running);
    m_stop->setEnabled(running);
    // Only after the end, when the summary is no longer the one for reading in progress.
    m_save->setEnabled(!running);
}

// Writes the heading, the summary and then the bad lines. Returns nothing on success, else the
// device's reason for the first write that failed, and writes no more after it.
std::optional<QString> ImportWindow::writeReport(QIODevice& device) const {
    // Line by line: the report may be far larger than any one piece of it.
    const auto line = [&](const QString& text) -> std::optional<QString> {
        // The count is compared in bytes, not characters: a Cyrillic letter takes two in UTF-8. A
        // short write counts as a failure, as does -1.
        const QByteArray bytes = (text + u'\n').toUtf8();
        if (device.write(bytes) != bytes.size())
            return device.errorString();
        return std::nullopt;
    };
    if (auto failed = line(texts::importReportHeading(QDir::toNativeSeparators(m_job.path()))))
        return failed;
    // This newline and the one line() adds leave an empty line before the list.
    if (auto failed = line(summary() + u'\n'))
        return failed;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (auto failed = line(m_model->text(row)))
            return failed;
    return std::nullopt;
}

void ImportWindow::saveReport() {
    const QStringList filters = {texts::importReportFilter()};
    const auto target = chooseSaveTarget(
        m_fileDialogs, m_messageBoxes, this, texts::saveImportReportTitle(),
        QDir(documentsFolder()).filePath(texts::suggestedImportReportName()), filters);
    if (!target)
        return;
    // The report names people: for the user alone, as the register is.
    const auto error = gui::writeFileAtomically(
        target->path, [this](QIODevice& device) { return writeReport(device); },
        QFile::ReadOwner | QFile::WriteOwner);
    // Success says nothing; only a failure brings up a message, with the path that was really to
    // be written.
    if (error)
        m_messageBoxes.inform(this, gui::writeFailureMessage(target->path, *error));
}

// Asks the job to stop without waiting for it, so the window closes at once while the batch in
// hand is still being added. Once the job has ended, the call does nothing.
void ImportWindow::closeEvent(QCloseEvent* event) {
    m_job.stop();
    QWidget::closeEvent(event);
}

} // namespace tormela::widgets
