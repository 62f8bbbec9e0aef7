// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

#include <optional>

// How far a file digest has come, on the info line's place while the file is read: the line of
// read_progress.h in the info line's colours, hidden at rest. To a screen reader it is a progress
// bar, whose value is the share read; the line is its name, read when asked, with no event of
// its own, so that a reader that follows progress bars says the share at its own pace.
class ProgressLine : public QLabel {
    Q_OBJECT

public:
    explicit ProgressLine(QWidget* parent);

    // Shows `line`, and `percent` as the value; without a percent the bar has no end.
    void show_progress(const QString& line, std::optional<int> percent);

    std::optional<int> percent() const { return percent_; }

private:
    std::optional<int> percent_;
};
