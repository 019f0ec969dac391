// Standard input and output as every platform's services keep them: input
// from a terminal a byte a read (nothing typed ahead is taken before it is
// wanted), from elsewhere in blocks; output held until a flush or a full
// buffer, written straight when larger than it; the first failure of each
// stream remembered, and print output's room closed where bytes must not
// bypass the writes.
#include "platform/toolkit/buffered_streams.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace prismola {
namespace {

class Streams final : public BufferedStreams {
public:
    Streams(bool inputIsTerminal, bool outputIsTerminal, std::string input)
        : BufferedStreams(inputIsTerminal, outputIsTerminal), input_(std::move(input)) {}

    void writeErrorText(std::string_view) override {}
    Environment environment() const override { return {}; }
    int endAsBrokenPipe(int status) override { return status; }

    std::vector<std::size_t> readSizes;  // what each read asked for
    std::vector<std::string> writes;
    int failWritesWith = 0;
    int failReadWith = 0;

private:
    Transfer readInput(std::span<std::uint8_t> into) override {
        readSizes.push_back(into.size());
        if (failReadWith != 0) return {0, failReadWith};
        const std::size_t n = std::min(into.size(), input_.size() - position_);
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(position_), n, into.begin());
        position_ += n;
        return {n, 0};
    }
    int writeOutput(std::string_view bytes) override {
        if (failWritesWith != 0) return failWritesWith;
        writes.emplace_back(bytes);
        return 0;
    }

    std::string input_;
    std::size_t position_ = 0;
};

TEST(BufferedStreams, InputFromATerminalAByteARead) {
    for (const bool terminal : {true, false}) {
        Streams streams(terminal, false, "ab");
        EXPECT_EQ(streams.readByte(), 'a');
        EXPECT_EQ(streams.inputBuffered(), !terminal);
        EXPECT_EQ(streams.readByte(), 'b');
        EXPECT_EQ(streams.readByte(), std::nullopt);
        EXPECT_EQ(streams.readError(), 0);  // a plain end
        EXPECT_EQ(streams.readByte(), std::nullopt);
        const std::vector<std::size_t> reads =
            terminal ? std::vector<std::size_t>{1, 1, 1} : std::vector<std::size_t>{4096, 4096};
        EXPECT_EQ(streams.readSizes, reads) << "terminal " << terminal << ": the end is not read again";
    }
    Streams failing(false, false, "");
    failing.failReadWith = EIO;
    EXPECT_EQ(failing.readByte(), std::nullopt);
    EXPECT_EQ(failing.readError(), EIO);
}

TEST(BufferedStreams, OutputHeldUntilAFlushAndTheFirstFailureKept) {
    Streams streams(false, false, "");
    ASSERT_EQ(streams.writeBytes("one "), 0);
    char* room = streams.reserve(4);
    ASSERT_NE(room, nullptr);  // a file: print output copies straight in
    std::copy_n("two ", 4, room);
    streams.commit(4);
    EXPECT_TRUE(streams.writes.empty());
    ASSERT_EQ(streams.flushOutput(), 0);
    EXPECT_EQ(streams.writes, std::vector<std::string>{"one two "});
    // Larger than the buffer: what is held goes first, then the rest straight.
    const std::string large(100 * 1024, 'x');
    ASSERT_EQ(streams.writeBytes("held"), 0);
    ASSERT_EQ(streams.writeBytes(large), 0);
    EXPECT_EQ(streams.writes, (std::vector<std::string>{"one two ", "held", large}));

    streams.failWritesWith = ENOSPC;
    ASSERT_EQ(streams.writeBytes("lost"), 0);  // held: the failure shows at the flush
    EXPECT_EQ(streams.flushOutput(), ENOSPC);
    streams.failWritesWith = 0;
    EXPECT_EQ(streams.writeBytes("later"), ENOSPC);  // dropped: the stream has failed
    EXPECT_TRUE(streams.outputFailed());
    EXPECT_EQ(streams.reserve(1), nullptr);  // and no room that would bypass that
    EXPECT_EQ(streams.writes.size(), 3u);

    Streams terminal(false, true, "");
    EXPECT_EQ(terminal.reserve(1), nullptr);  // the glyphs are made as the bytes are written
}

}  // namespace
}  // namespace prismola
