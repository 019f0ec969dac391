// The terminal's size: the one found, the one it has now, and the way to a
// larger one where it is too small: a resize request where the terminal
// takes one, the 8 x 8 font on a Linux virtual console. What was changed
// goes back at the end; the font comes again after a stop.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace prismola {

class TerminalGeometry {
public:
    // A terminal that cannot draw (canDraw false) has no screen to speak
    // of: it counts as the teletype's 80 x 24 whatever its window shows, so
    // that no geometry of the program's is taken for the one already there.
    // virtualConsole: a Linux console in text mode, whose font may change.
    TerminalGeometry(int fd, bool canDraw, bool virtualConsole);

    std::pair<int, int> start() const { return start_; }
    std::pair<int, int> now() const;
    // Whether the terminal shows columns x rows, after asking it to grow
    // where it shows less. A "no" leaves it as it was.
    bool canShow(int columns, int rows);
    // Why the terminal could not be made to show more, where it tried more
    // than asking (the Linux console's font): one sentence, CP437.
    const std::optional<std::string>& whyTried() const { return whyTried_; }

    // After a continue: the stop put the console's own font back.
    void resumed();
    // The console's own font, on an empty screen; the start size asked for
    // again where the terminal was asked to grow.
    void restore();

private:
    std::optional<std::pair<int, int>> read() const;
    bool showByEightLineFont(int columns, int rows);

    int fd_;
    bool canDraw_;
    bool virtualConsole_;
    std::pair<int, int> start_{80, 24};
    bool resized_ = false;
    // A Linux virtual console grows to 50 rows by its 8-line font, which the
    // run keeps and loads again after a stop.
    bool eightLineFont_ = false;
    std::optional<std::string> whyTried_;
};

}  // namespace prismola
