// SPDX-License-Identifier: MIT
#include "commands/file_selection.h"

#include "commands/descriptions.h"
#include "commands/local_path.h"
#include "result_display.h"

#include <QFileDialog>
#include <QStringList>

#include <sys/stat.h>

namespace {

// Qt's own dialog checks that the chosen file exists through Qt's decoding of its name, which
// fails for a name that is not UTF-8. Such a file is checked by its exact bytes instead.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && files.front().contains(QChar::ReplacementCharacter)
            && is_existing_file(files.front())) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    static bool is_existing_file(const QString& path)
    {
        struct stat status { };
        return ::stat(local_file_name(path).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
    }
};

// The dialog's answer: the chosen path, or the empty text when the user cancels.
QString ask_for_file(QWidget* parent)
{
    OpenFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

} // namespace

void openfile(QWidget* parent, QString& fileloc, ResultDisplay& display)
{
    choose_file(ask_for_file(parent), fileloc, display);
}

void choose_file(const QString& path, QString& fileloc, ResultDisplay& display)
{
    fileloc = path;
    display.set_path_line(QString::fromStdString(
        shorten_text(readable_path(fileloc).toStdString(), PATH_LINE_LIMIT)));
}
