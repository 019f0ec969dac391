// Runs a program on this process's console and says afterwards whether the
// program gave the console back as it found it, as the console's API
// reports it: the screen buffer active before is active again, with its
// size, window, colours, palette and cursor, and the input and output modes
// are as they were. (Where the cursor stands is not compared: the lines the
// program writes to standard error at its end move it.)
//   console_probe RESULT-FILE PROGRAM [ARGUMENT...]
// Writes "as found", or one line per difference, to RESULT-FILE, and exits
// with the program's exit status. Ctrl-C and Ctrl-Break are the program's
// alone: the probe ignores them.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace

int main() {
    // The command line after the probe's own name and the result file's.
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) {
        std::fputs("usage: console_probe RESULT-FILE PROGRAM [ARGUMENT...]\n", stderr);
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
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);

    const std::string result = differences(before, stateOf(input, output), isActive(output));
    if (FILE* file = _wfopen(arguments[1], L"wb")) {
        std::fputs(result.c_str(), file);
        std::fclose(file);
    }
    return static_cast<int>(status);
}
