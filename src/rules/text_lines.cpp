// SPDX-License-Identifier: MIT
// Line ends, mail quotes, the PGP armour and wrapped digests, undone before a line is read: the
// checksum lines' reader then sees each line as the tool that wrote it did.
#include "rules/text_lines.h"

#include "rules/algorithm_names.h"
#include "rules/encodings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clipboard_text {

namespace {

    // A clearsigned text may hold another, signed before: its armour lines come dash-escaped.
    // Deeper ones are ignored, which keeps each line's way through them short.
    constexpr std::size_t ARMOUR_DEPTH = 8;

    // The longest digest, in hex digits.
    constexpr std::size_t MOST_DIGITS
        = 2 * std::ranges::max_element(ALGORITHMS, {}, &Algorithm::digest_bytes)->digest_bytes;

    bool is_digest_length(std::size_t digits)
    {
        return digits % 2 == 0 && is_digest_size(digits / 2);
    }

    // The number of hex digits that end `line` as a run of their own.
    std::size_t trailing_hex(std::string_view line)
    {
        std::size_t digits = 0;
        while (digits < line.size() && is_hex(line[line.size() - 1 - digits]))
            ++digits;
        if (digits < line.size() && continues_run(line[line.size() - 1 - digits]))
            return 0;
        return digits;
    }

    // Joins again a digest that a mail client or terminal wrapped: a line that ends in hex digits,
    // then lines of nothing but hex digits, all of one width but the last, which is no wider. They
    // are one digest when together they have a digest's size, unless the first line's digits and
    // the rest each have one too, as two digests on two lines do.
    class Unwrapper {
    public:
        explicit Unwrapper(Reader& reader)
            : reader(reader)
        {
        }
        void read(std::string_view line);
        void finish();

    private:
        void flush();

        Reader& reader;
        std::optional<std::string> held; // a line that ends in hex digits, waiting for the next
        std::vector<std::string> pieces; // the lines of hex digits alone after it
        std::size_t digits = 0; // in `held`'s run and the pieces
    };

    void Unwrapper::read(std::string_view line)
    {
        line = trimmed(line);
        if (held) {
            const bool piece = !line.empty() && std::ranges::all_of(line, is_hex);
            if (piece && digits + line.size() <= MOST_DIGITS) {
                pieces.emplace_back(line);
                digits += line.size();
                return;
            }
            flush();
        }
        const std::size_t run = trailing_hex(line);
        if (run > 0 && run < MOST_DIGITS) {
            held = std::string(line);
            digits = run;
            return;
        }
        reader.read(line);
    }

    void Unwrapper::flush()
    {
        const std::size_t head = trailing_hex(*held);
        // The most pieces that make one digest with the head's digits.
        std::size_t joined = 0;
        std::size_t tail = 0;
        for (std::size_t k = 1; k <= pieces.size(); ++k) {
            tail += pieces[k - 1].size();
            const bool wrapped_evenly = k == 1
                || (pieces[k - 1].size() <= pieces[0].size()
                    && pieces[k - 2].size() == pieces[0].size());
            if (!wrapped_evenly)
                break;
            if (is_digest_length(head + tail)
                && !(is_digest_length(head) && is_digest_length(tail)))
                joined = k;
        }
        std::string line = *std::exchange(held, std::nullopt);
        std::vector<std::string> rest = std::exchange(pieces, {});
        for (std::size_t k = 0; k < joined; ++k)
            line += rest[k];
        reader.read(line);
        for (std::size_t k = joined; k < rest.size(); ++k)
            read(rest[k]);
    }

    void Unwrapper::finish()
    {
        while (held)
            flush();
    }

    // A line without the marks that quote it in a mail: "> ", "> > ", ">>".
    std::string_view unquoted(std::string_view line)
    {
        std::string_view rest = trimmed(line);
        if (!rest.starts_with('>'))
            return line;
        while (rest.starts_with('>'))
            rest = trimmed(rest.substr(1));
        return rest;
    }

} // namespace

void read_lines(std::string_view text, Reader& reader)
{
    Unwrapper unwrapper(reader);
    enum class Armour { outside, headers, signed_text, skipped };
    // One state for the text and one for each clearsigned text within it.
    std::vector<Armour> armour { Armour::outside };
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        std::string_view line = unquoted(text.substr(0, end));
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        text.remove_prefix(std::min(end + (crlf ? 2 : 1), text.size()));
        for (std::size_t level = 0; level < ARMOUR_DEPTH; ++level) {
            if (level == armour.size())
                armour.push_back(Armour::outside);
            const std::string_view bare = trimmed(line);
            Armour& state = armour[level];
            if (state == Armour::signed_text) {
                if (bare.starts_with("-----BEGIN PGP SIGNATURE")) {
                    state = Armour::skipped;
                    armour.resize(level + 1);
                    break;
                }
                // The signed text is a text of its own, with the lines that began with "-"
                // restored.
                if (line.starts_with("- "))
                    line.remove_prefix(2);
                continue;
            }
            if (state == Armour::outside) {
                if (bare == "-----BEGIN PGP SIGNED MESSAGE-----")
                    state = Armour::headers;
                else if (bare.starts_with("-----BEGIN PGP "))
                    state = Armour::skipped;
                else
                    unwrapper.read(line);
            } else if (state == Armour::headers) {
                // "Hash: SHA256" names the signature's digest, not the text's.
                if (bare.empty())
                    state = Armour::signed_text;
            } else if (bare.starts_with("-----END PGP ")) {
                state = Armour::outside;
            }
            break;
        }
    }
    unwrapper.finish();
}

} // namespace clipboard_text
