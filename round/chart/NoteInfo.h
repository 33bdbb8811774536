/*
 * Holds one chart note's values, plus marks for whether it was already spawned.
 */
#pragma once

// One note of a chart row.
class NoteInfo {
public:
    float startTime = 0;
    int noteId = 0;
    float vol = 0;
    float length = 0;
    int offsetTime = 0;  // extra notes only
    float subSizeY = 0;
    // Two separate marks, so setting one for the test pass leaves the other alone.
    bool spawned = false;
    bool spawnedForTest = false;

    NoteInfo() = default;
    NoteInfo(int noteId, float vol, float startTime, float length);
    NoteInfo(int noteId, float vol, float startTime, float length, int offsetTime);
    NoteInfo(int noteId, float vol, float startTime, float length, int offsetTime, float subSizeY);

    void ResetFlags();
};
