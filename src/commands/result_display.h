// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

class QString;

// The three places where the commands and the title bar show what they did: the result box, the
// info line and the path line. The window implements it; tests put a recording display in its
// place.
class ResultDisplay {
public:
    virtual ~ResultDisplay() = default;
    // Replaces the whole content of the result box, shown from its first line.
    virtual void set_result_text(const QString& text) = 0;
    // Replaces the info line; the empty text blanks it.
    virtual void set_info_line(const QString& text) = 0;
    // Replaces the path line beside "File: "; the empty text blanks it.
    virtual void set_path_line(const QString& text) = 0;
    // Tells what a screen reader is to hear of the result just shown, where the screen alone
    // does not say enough, as for "There is no spoon".
    virtual void spoken_as(const QString& /*sentence*/) { }
    // Tells that the result box now shows `digest`, made by `algorithm` of the file at `path`,
    // or of typed text when `path` is empty: the window then compares it with the clipboard.
    virtual void digest_shown(
        const QString& /*algorithm*/, const QString& /*digest*/, const QString& /*path*/)
    {
    }
    // Tells that a file digest has begun, or has ended however it ended; the window shows how to
    // stop it meanwhile.
    virtual void file_digest_running(bool /*running*/) { }
    // Shows how far the file digest has come: the progress line, and the share read in per cent
    // when the file's size is known.
    virtual void show_progress(const QString& /*line*/, std::optional<int> /*percent*/) { }
};
