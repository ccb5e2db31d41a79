// The headers that most of Kvelo's sources include, parsed once per target
// instead of once per source file (KVELO_PCH). Each group is taken only where
// the target's include path has it, so a target without Qt, or without
// widgets, gets the standard library alone.
#pragma once

#ifdef __cplusplus

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if __has_include(<QString>)
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#endif

#if __has_include(<QWidget>)
#include <QPainter>
#include <QWidget>
#endif

#endif
