// The import's own window: its progress and a way to stop it, then what it added and every
// line it did not read, with the reason, in a list that can be saved as a text file.
#pragma once

#include "widgets/people_import.h"

#include <QWidget>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

namespace tormela::widgets {

class BadLinesModel;
class FileDialogs;
class ImportJob;
class MessageBoxes;

class ImportWindow : public QWidget {
    Q_OBJECT

public:
    // Follows the job; closing the window stops it.
    ImportWindow(ImportJob& job, MessageBoxes& messageBoxes, FileDialogs& fileDialogs,
                 QWidget* parent = nullptr);
    ~ImportWindow() override;

    QString summary() const;
    QListView* badLinesView() const { return m_list; }

public slots:
    void saveReport();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showState();
    std::optional<QString> writeReport(QIODevice& device) const;

    ImportJob& m_job;
    MessageBoxes& m_messageBoxes;
    FileDialogs& m_fileDialogs;
    BadLinesModel* m_model = nullptr;
    QLabel* m_summary = nullptr;
    QProgressBar* m_progress = nullptr;
    QListView* m_list = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace tormela::widgets
