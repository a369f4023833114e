#pragma once

class QObject;

namespace tintwell {

// The number a control carries for its handlers (notation index, module
// number, slot number), so one handler serves a whole row of controls.
int Tag(const QObject* object);
void SetTag(QObject* object, int tag);

// The image a tool button shows, kept as a number because the settings file
// stores it (`ImageIndex`); a button shows the picture the number stands for.
int ImageIndex(const QObject* object);
void SetImageIndex(QObject* object, int index);

}  // namespace tintwell
