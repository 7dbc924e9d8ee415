#pragma once

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// What body writes to the temporary stream it is given, which is closed
// after.
inline std::string written_by(const std::function<void(std::FILE*)>& body) {
    std::FILE* stream = std::tmpfile();
    body(stream);
    std::fflush(stream);
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
}

// What body writes to standard output, through stdio or straight to the
// descriptor; nothing of it reaches the real output.
inline std::string captured_stdout(const std::function<void()>& body) {
    return written_by([&](std::FILE* capture) {
        std::fflush(stdout);
        int saved = dup(STDOUT_FILENO);
        dup2(fileno(capture), STDOUT_FILENO);
        body();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    });
}
