#pragma once

class QGroupBox;

// A frame drawn as the windows were laid out for: its caption stands on the
// top line, which runs through the caption's middle, so the frame's controls
// have the room under it that their places count on. The toolkit's own look
// draws the line below the caption and takes that room away.
void putCaptionOnLine(QGroupBox *frame);
