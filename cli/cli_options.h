#pragma once

#include <QCommandLineParser>

// Every option pagevoice-cli takes, with its help text and the exit codes it documents.
void DescribeCliOptions(QCommandLineParser& args);
