#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include "tests/support/xvfb.hpp"

// A RECORD context over the core requests from `first` to `last` of every
// client that connects to the server from its making on, each handed to
// `note` with `closure`. It takes two connections of its own: one to
// control the context and one that the recorded data arrives on.
class RequestRecording {
  public:
    RequestRecording(const Xvfb& server, int first, int last, XRecordInterceptProc note,
                     void* closure)
        : control_(server.open()), data_(server.open()) {
        range_ = XRecordAllocRange();
        range_->core_requests.first = static_cast<unsigned char>(first);
        range_->core_requests.last = static_cast<unsigned char>(last);
        XRecordClientSpec clients = XRecordFutureClients;
        context_ = XRecordCreateContext(control_, 0, &clients, 1, &range_, 1);
        XSync(control_, False);
        XRecordEnableContextAsync(data_, context_, note, reinterpret_cast<XPointer>(closure));
    }
    ~RequestRecording() {
        finish();
        XFree(range_);
        XCloseDisplay(data_);
        XCloseDisplay(control_);
    }
    RequestRecording(const RequestRecording&) = delete;
    RequestRecording& operator=(const RequestRecording&) = delete;

    // Hands what has arrived so far to `note`.
    void process() { XRecordProcessReplies(data_); }

    // Ends the recording and hands the rest to `note`: the server may hold
    // what it intercepts until the context is disabled.
    void finish() {
        if (context_ == 0) return;
        XRecordDisableContext(control_, context_);
        XSync(control_, False);
        XRecordProcessReplies(data_);
        XRecordFreeContext(control_, context_);
        context_ = 0;
    }

  private:
    Display* control_;
    Display* data_;
    XRecordRange* range_ = nullptr;
    XRecordContext context_ = 0;
};
