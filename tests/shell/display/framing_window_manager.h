// A small reparenting window manager for the display tests, on an X connection and a thread of its
// own. It does what the program meets under a desktop's manager and never meets on a bare X
// server: each top-level window is put into a frame with a title bar and borders, and a place the
// window asks is the frame's corner or the inside's by the gravity the window gives; a maximise
// asked through _NET_WM_STATE fills the screen with the frame and a restore gives the size before
// back; a size or place the window asks while maximised ends the maximised state, as some managers
// do. Told to hold, it reads what the windows ask and carries it out only when released, in order:
// a manager slower than the program, as on a busy machine. A click on a window brings its frame to
// the front and gives it the focus; nothing else is raised with it (not the window's dialogs). A
// window that asks to be raised (its place in the stack) or activated (_NET_ACTIVE_WINDOW) is.
#pragma once

#include "view/window_placement.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tv::test {

class FramingWindowManager {
public:
    // The frame around each window: borders of 1 pixel, a title bar of 20 and a bottom edge of 5.
    static constexpr int kLeft = 1;
    static constexpr int kTop = 20;
    static constexpr int kRight = 1;
    static constexpr int kBottom = 5;

    FramingWindowManager() = default;
    FramingWindowManager(const FramingWindowManager&) = delete;
    FramingWindowManager& operator=(const FramingWindowManager&) = delete;
    // Stops managing; the windows go back to the screen's root where they are.
    ~FramingWindowManager();

    // Takes the management of the display's screen; false when another manager has it, or no
    // display answers.
    bool Start();

    // What the windows ask from now on waits until Release().
    void Hold();
    void Release();

    // What the frame's maximise button, or a pager, asks of the manager for the window.
    void AskMaximised(xcb_window_t p_window, bool p_maximised);
    // What the manager does with a click on the window, before the window gets the press.
    void Clicked(xcb_window_t p_window);
    // Whether the frame of p_upper lies above the frame of p_lower on the screen.
    bool StackedAbove(xcb_window_t p_upper, xcb_window_t p_lower);
    // Whether the frame of the window is the top of the stack of the windows shown.
    bool OnTop(xcb_window_t p_window);

    // The frame of a managed top-level window, on the screen; nothing when it has none.
    std::optional<WindowBounds> Frame(xcb_window_t p_window);
    // Whether the window's state, as the manager keeps it, is maximised.
    bool Maximised(xcb_window_t p_window);

private:
    struct Managed {
        xcb_window_t frame = 0;
        WindowBounds inside;
        bool maximised = false;
        WindowBounds restored;
    };
    // A request read while holding, with the window's gravity as it was when it came.
    struct Request {
        std::vector<uint8_t> event;
        uint32_t gravity = 0;
    };

    void Run();
    void Handle(const uint8_t* p_event, uint32_t p_gravity);
    uint32_t Gravity(xcb_window_t p_window);
    void Manage(xcb_window_t p_window, uint32_t p_gravity);
    void Configure(const xcb_configure_request_event_t& p_request, uint32_t p_gravity);
    void SetMaximised(xcb_window_t p_window, Managed& p_managed, bool p_maximised);
    // The frame and the inside placed as p_managed says, and the window told where it is.
    void Apply(xcb_window_t p_window, const Managed& p_managed);
    void WriteState(xcb_window_t p_window, bool p_maximised);
    void Raise(xcb_window_t p_frame);
    void Focus(xcb_window_t p_window);
    xcb_atom_t Atom(const char* p_name);

    xcb_connection_t* f_connection = nullptr;
    xcb_window_t f_root = 0;
    int f_screenWidth = 0;
    int f_screenHeight = 0;
    xcb_atom_t f_netWmState = 0;
    xcb_atom_t f_maximisedHorizontally = 0;
    xcb_atom_t f_maximisedVertically = 0;
    xcb_atom_t f_frameExtents = 0;
    xcb_atom_t f_wmState = 0;
    xcb_atom_t f_netActiveWindow = 0;
    std::thread f_thread;
    std::atomic<bool> f_stop{false};
    std::atomic<bool> f_hold{false};
    std::mutex f_mutex;
    std::map<xcb_window_t, Managed> f_managed;
    std::vector<Request> f_held;
};

} // namespace tv::test
