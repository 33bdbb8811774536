#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a share hands to the platform: the send intent's fields.
struct ShareIntent {
    std::string action = "android.intent.action.SEND";
    std::string type;          // "image/png" with a picture, else "text/plain"
    std::string text;          // android.intent.extra.TEXT; "" when none was given
    std::string stream;        // android.intent.extra.STREAM: the picture's path, "" for none
    std::string chooserTitle;  // always empty
    std::string outboxText;    // where the stand-in wrote the text ("" when it could not)
    std::string outboxImage;   // where it copied the picture ("" when none or it could not)
};

// The share sheet of this machine: in place of the phone's chooser, each share copies the
// picture and writes the text into <data>/outbox/ as share-NNNN.png and share-NNNN.txt, so a
// player or a test can see what would have been sent. A picture that cannot be read sends the
// text alone (logged). Never throws.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    // Builds and "starts" the intent; answers it. extraText, when not empty, joins the text after
    // a tab.
    virtual ShareIntent Share(const std::string& text, const std::string& extraText, const std::string& imagePath);

    std::vector<ShareIntent> sent;

    // The App's share sheet (made on first use).
    static ShareSheet& current();
};

// The runtime permission to write external storage. A desktop holds it; tests script it to be
// held, granted on request, refused on request, or granted only after a delay. A request is
// answered on a later frame, never inside the call.
class StoragePermission {
public:
    enum class Mode { Held, GrantOnRequest, RefuseOnRequest, GrantLate };

    Mode mode = Mode::Held;
    double lateSeconds = 1.0;  // GrantLate: real seconds before the grant arrives
    int requests = 0;

    bool has() const { return mode == Mode::Held || granted_; }
    void request(std::function<void(bool granted)> done);
    void reset() { granted_ = false; requests = 0; }

    static StoragePermission& current();

private:
    bool granted_ = false;
};

}  // namespace engine
