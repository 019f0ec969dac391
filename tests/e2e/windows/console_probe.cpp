// Runs a program on this process's console and says afterwards whether the
// program gave the console back as it found it, as the console's API
// reports it: the screen buffer active before is active again, with its
// size, window, colours, palette and cursor, and the input and output modes
// are as they were. (Where the cursor stands is not compared: the lines the
// program writes to standard error at its end move it.)
//   console_probe [--screen SCREEN-FILE] RESULT-FILE PROGRAM [ARGUMENT...]
// Writes "as found", or one line per difference, to RESULT-FILE, and exits
// with the program's exit status. Ctrl-C and Ctrl-Break are the program's
// alone: the probe ignores them. With --screen, what the console shows
// (the window of its active buffer, one line of text per row, UTF-8) is in
// SCREEN-FILE while the program runs and once it has ended, replaced whole
// whenever it changes, for a test that reads the cells a window draws.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ConsoleState {
    CONSOLE_SCREEN_BUFFER_INFOEX buffer{};
    CONSOLE_CURSOR_INFO cursor{};
    DWORD inputMode = 0;
    DWORD outputMode = 0;
};

HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

ConsoleState stateOf(HANDLE input, HANDLE output) {
    ConsoleState state;
    state.buffer.cbSize = sizeof state.buffer;
    GetConsoleScreenBufferInfoEx(output, &state.buffer);
    GetConsoleCursorInfo(output, &state.cursor);
    GetConsoleMode(input, &state.inputMode);
    GetConsoleMode(output, &state.outputMode);
    return state;
}

// Whether the buffer behind original is the one the console shows now (what
// CONOUT$ opens): a cell's colour changed through the one is seen through
// the other, and set back.
bool isActive(HANDLE original) {
    HANDLE active = openConsole(L"CONOUT$");
    const COORD corner{0, 0};
    WORD found = 0, marked = 0, seen = 0;
    DWORD count = 0;
    ReadConsoleOutputAttribute(original, &found, 1, corner, &count);
    marked = static_cast<WORD>(found ^ 0x5A);
    WriteConsoleOutputAttribute(original, &marked, 1, corner, &count);
    ReadConsoleOutputAttribute(active, &seen, 1, corner, &count);
    WriteConsoleOutputAttribute(original, &found, 1, corner, &count);
    CloseHandle(active);
    return seen == marked;
}

std::string differences(const ConsoleState& before, const ConsoleState& after, bool active) {
    std::string lines;
    const auto differ = [&lines](bool differs, const char* what) {
        if (differs) lines += std::string(what) + " differs\n";
    };
    const CONSOLE_SCREEN_BUFFER_INFOEX &a = before.buffer, &b = after.buffer;
    differ(!active, "the active screen buffer");
    differ(a.dwSize.X != b.dwSize.X || a.dwSize.Y != b.dwSize.Y, "the buffer's size");
    differ(std::memcmp(&a.srWindow, &b.srWindow, sizeof a.srWindow) != 0, "the window");
    differ(a.wAttributes != b.wAttributes, "the colours");
    differ(std::memcmp(a.ColorTable, b.ColorTable, sizeof a.ColorTable) != 0, "the palette");
    differ(before.cursor.dwSize != after.cursor.dwSize || before.cursor.bVisible != after.cursor.bVisible,
           "the cursor");
    differ(before.inputMode != after.inputMode, "the input mode");
    differ(before.outputMode != after.outputMode, "the output mode");
    return lines.empty() ? "as found\n" : lines;
}

// The text the console shows now: each row of its active buffer's window.
std::string shownText() {
    HANDLE active = openConsole(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::string text;
    if (GetConsoleScreenBufferInfo(active, &info)) {
        SMALL_RECT window = info.srWindow;
        const COORD size{static_cast<SHORT>(window.Right - window.Left + 1),
                         static_cast<SHORT>(window.Bottom - window.Top + 1)};
        std::vector<CHAR_INFO> cells(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
        if (ReadConsoleOutputW(active, cells.data(), size, {0, 0}, &window)) {
            std::wstring row;
            for (SHORT y = 0; y < size.Y; ++y) {
                row.clear();
                for (SHORT x = 0; x < size.X; ++x)
                    row += cells[static_cast<std::size_t>(y * size.X + x)].Char.UnicodeChar;
                const int bytes = WideCharToMultiByte(CP_UTF8, 0, row.data(), static_cast<int>(row.size()), nullptr, 0,
                                                      nullptr, nullptr);
                std::string line(static_cast<std::size_t>(bytes), '\0');
                WideCharToMultiByte(CP_UTF8, 0, row.data(), static_cast<int>(row.size()), line.data(), bytes, nullptr,
                                    nullptr);
                text += line + "\n";
            }
        }
    }
    CloseHandle(active);
    return text;
}

// Writes the file whole under another name and puts it in place, so that a
// reader never sees half of it.
void replaceFile(const std::wstring& path, const std::string& text) {
    const std::wstring part = path + L".part";
    if (FILE* file = _wfopen(part.c_str(), L"wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

// Until the process has ended, and once after: the screen whenever it changed.
void followScreen(HANDLE process, const std::wstring& path) {
    std::string shown;
    for (;;) {
        const bool ended = WaitForSingleObject(process, 20) != WAIT_TIMEOUT;
        std::string now = shownText();
        if (now != shown) {
            replaceFile(path, now);
            shown.swap(now);
        }
        if (ended) return;
    }
}

}  // namespace

int main() {
    // The command line after the probe's own name and the result file's.
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring screenFile;
    if (arguments != nullptr && count > 2 && std::wstring(arguments[1]) == L"--screen") {
        screenFile = arguments[2];
        arguments += 2;
        count -= 2;
    }
    if (arguments == nullptr || count < 3) {
        std::fputs("usage: console_probe [--screen SCREEN-FILE] RESULT-FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    std::wstring commandLine;
    for (int i = 2; i < count; ++i) {
        commandLine += (i > 2 ? L" \"" : L"\"");
        commandLine += arguments[i];
        commandLine += L"\"";
    }
    HANDLE input = openConsole(L"CONIN$");
    HANDLE output = openConsole(L"CONOUT$");
    const ConsoleState before = stateOf(input, output);
    // A handler of its own, not the null one: ignoring Ctrl-C that way would
    // be inherited by the program.
    SetConsoleCtrlHandler([](DWORD event) -> BOOL { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }, TRUE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "console_probe: cannot start the program (error %lu)\n", GetLastError());
        return 2;
    }
    if (screenFile.empty()) {
        WaitForSingleObject(process.hProcess, INFINITE);
    } else {
        followScreen(process.hProcess, screenFile);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);

    const std::string result = differences(before, stateOf(input, output), isActive(output));
    if (FILE* file = _wfopen(arguments[1], L"wb")) {
        std::fputs(result.c_str(), file);
        std::fclose(file);
    }
    return static_cast<int>(status);
}
