// The engine's log: information, warning and error lines, written to stderr and to any attached capture.
// Tests attach a LogCapture to read what the code under test wrote.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not printed to stderr (they still reach captures).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

private:
    friend class LogCapture;
    static void Attach(class LogCapture* capture);
    static void Detach(class LogCapture* capture);
};

// Records every line written while it is alive. Safe to use from several threads.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;           // any line containing the text
    int Count(std::string_view text) const;               // lines containing the text
    int CountLevel(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

}  // namespace engine
