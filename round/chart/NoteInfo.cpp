/*
 * Fills a note from argument lists of three lengths; offsetTime and subSizeY keep their default of
 * 0 when left out.
 */
#include "round/chart/NoteInfo.h"

NoteInfo::NoteInfo(int noteId, float vol, float startTime, float length)
    : startTime(startTime), noteId(noteId), vol(vol), length(length) {}

NoteInfo::NoteInfo(int noteId, float vol, float startTime, float length, int offsetTime)
    : startTime(startTime), noteId(noteId), vol(vol), length(length), offsetTime(offsetTime) {}

NoteInfo::NoteInfo(int noteId, float vol, float startTime, float length, int offsetTime, float subSizeY)
    : startTime(startTime), noteId(noteId), vol(vol), length(length), offsetTime(offsetTime), subSizeY(subSizeY) {}

// Clears both marks together; timing and the other values stay.
void NoteInfo::ResetFlags() {
    spawned = false;
    spawnedForTest = false;
}
