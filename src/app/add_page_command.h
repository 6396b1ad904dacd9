#pragma once

#include <QStringList>

// Whether the program was started with one of its own options (--add-page, --book,
// --paper, --help, --version): then it answers as a command-line program and opens
// no window.
bool wantsCommandLine(int argc, char** argv);

// The files the window is to open, from its arguments once Qt has taken its own
// (-style, -session, ...): every further argument but options, as an absolute path
// (a file: URL gives its path). With the arguments as the system gave them (argc,
// argv as Qt left them), a name that is not UTF-8 keeps its bytes (native_names.h).
QStringList filesToOpen(const QStringList& arguments, int argc = 0, char** argv = nullptr);

// Runs the command line: --help, --version, --book (book_command.h), or --add-page
// FILE... which makes a colouring page of each file in the pages folder, one page at
// a time, and prints each new page's path as soon as it is there.
// Returns the exit code: 0, or 1 when a file could not be imported.
int runCommandLine(int argc, char** argv);
