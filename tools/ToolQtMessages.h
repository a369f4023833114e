#pragma once

// Keeps the toolkit's remarks about the machine out of what the Qt tools
// say: a tool says only what concerns its input and its output. Qt warns for
// every installed font that lacks shaping tables for a script met in the text
// (a hundred lines for one page with a Malayalam and a Kannada letter, which
// are then drawn as boxes, as browsers draw them, silently), and that the
// runtime folder is not set in a bare environment. An image reader's
// remarks go too: the tool says itself which image it could not read. Every
// other message goes on to the handler that was there before.

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string_view>

namespace tintwell::tools {

namespace detail {

inline QtMessageHandler& EarlierMessageHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

inline bool IsToolkitRemark(QtMsgType type, const char* category, const QString& message) {
  if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg) return false;
  if (category && std::string_view(category).starts_with("qt.gui.imageio")) return true;
  return message.contains(QLatin1String("OpenType support missing for")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

inline void FilterToolkitRemarks(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
  if (IsToolkitRemark(type, context.category, message)) return;
  // Qt hands back its default handler when none was installed before.
  if (QtMessageHandler earlier = EarlierMessageHandler())
    earlier(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace detail

// Installs the filter; call it before the application is made. Calling it
// again changes nothing.
inline void QuietToolkitRemarks() {
  if (detail::EarlierMessageHandler()) return;
  detail::EarlierMessageHandler() = qInstallMessageHandler(detail::FilterToolkitRemarks);
}

}  // namespace tintwell::tools
