/*
 * Runs a window manager inside the test process. Start claims the requests of the root's children
 * and starts a thread whose loop, Run, polls the X connection and passes events to Handle, at once
 * or after a hold. Handle leads to Manage, Configure or SetMaximised, which change the geometry
 * kept for a window and let Apply carry it to the server. Tests call the public methods while that
 * thread runs, so f_managed and f_held are reached under f_mutex and the two flags are atomic.
 * Methods that take a Managed rely on their caller's lock.
 */
#include "framing_window_manager.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tv::test {

namespace {

// The gravities a window gives in its size hints: its place names the frame's corner, or its own.
constexpr uint32_t kNorthWest = 1;
// With this gravity a requested place is that of the window's inside, so no frame offset is added
// to it.
constexpr uint32_t kStatic = 10;
// The flag of the size hints that says the gravity is given, and where it is.
constexpr uint32_t kGravityGiven = 1U << 9;
// Counted in 32-bit words from the start of the property, the flags being word 0.
constexpr int kGravityField = 17;
// A blue grey for the frames, in the 24-bit colours of the test's X server.
constexpr uint32_t kFramePixel = 0x50789f;

// xcb allocates replies, errors and events with malloc, so they are released with free. The
// deleter is a function pointer and has to be passed at construction, which reply_of does.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Takes ownership of p_reply. Null is allowed and gives an empty Reply, which callers test as a
// failed request.
template <typename T> Reply<T> reply_of(T* p_reply) {
    return Reply<T>(p_reply, &std::free);
}

} // namespace

FramingWindowManager::~FramingWindowManager() {
    // The connection is null when Start was not called or failed, and then there is no thread and
    // nothing to undo.
    if (f_connection == nullptr)
        return;
    // The thread must end before the rest: from the join on, this thread alone uses f_managed,
    // which is why the loop below takes no lock.
    f_stop = true;
    if (f_thread.joinable())
        f_thread.join();
    xcb_delete_property(f_connection, f_root, Atom("_NET_SUPPORTED"));
    // The windows still managed go back to the root, where their insides are.
    for (const auto& [window, managed] : f_managed) {
        // Moved out before its frame is destroyed, because destroying an X window destroys its
        // children too.
        xcb_reparent_window(f_connection, window, f_root, static_cast<int16_t>(managed.inside.left),
                            static_cast<int16_t>(managed.inside.top));
        xcb_destroy_window(f_connection, managed.frame);
    }
    // Requests wait in xcb's buffer, so they are sent before the connection closes.
    xcb_flush(f_connection);
    xcb_disconnect(f_connection);
}

bool FramingWindowManager::Start() {
    int screenNumber = 0;
    f_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, so the error is asked for
    // separately and the object still has to be disconnected. Setting the pointer back to null
    // tells the destructor that nothing was started.
    if (xcb_connection_has_error(f_connection) != 0) {
        xcb_disconnect(f_connection);
        f_connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(f_connection));
    // The roots come as a list without direct access, so the iterator is stepped to the screen
    // that the display name selected.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    f_root = screens.data->root;
    f_screenWidth = screens.data->width_in_pixels;
    f_screenHeight = screens.data->height_in_pixels;
    // Only one client may redirect what the root's children ask: the display's manager.
    const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    // The checked form waits for the server's verdict. The server refuses the redirect mask when
    // another client already holds it, and that refusal is how a second manager is noticed.
    if (const auto error =
            reply_of(xcb_request_check(f_connection, xcb_change_window_attributes_checked(
                                                         f_connection, f_root, XCB_CW_EVENT_MASK, events)))) {
        xcb_disconnect(f_connection);
        f_connection = nullptr;
        return false;
    }
    // The atoms are fetched before the thread starts and stay unchanged afterwards, so both
    // threads can read them without the lock.
    f_netWmState = Atom("_NET_WM_STATE");
    f_maximisedHorizontally = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    f_maximisedVertically = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    f_frameExtents = Atom("_NET_FRAME_EXTENTS");
    f_wmState = Atom("WM_STATE");
    f_netActiveWindow = Atom("_NET_ACTIVE_WINDOW");
    // Windows ask to be activated through the manager, which then gives the focus with its own
    // time: a focus a window set itself with an older time would lose to the manager's.
    const xcb_atom_t supported[] = {f_netActiveWindow};
    xcb_change_property(f_connection, XCB_PROP_MODE_REPLACE, f_root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM,
                        32, 1, supported);
    xcb_flush(f_connection);
    // Started last, when the root, the screen size and the atoms it reads are all set.
    f_thread = std::thread([this] { Run(); });
    return true;
}

void FramingWindowManager::Hold() {
    // Takes effect from the next event the thread reads; a request it is already carrying out is
    // still completed.
    f_hold = true;
}

void FramingWindowManager::Release() {
    // Carries nothing out itself: the thread picks up the held requests on a later turn of its
    // loop, so their effects may come after this returns.
    f_hold = false;
}

// Changes no state directly. The message goes to the root, where this manager's own event mask
// brings it back to Run, so it takes the same path as a window's own request and is held like one.
void FramingWindowManager::AskMaximised(xcb_window_t p_window, bool p_maximised) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = p_window;
    message.type = f_netWmState;
    // 1 adds the states named in the next two words and 0 removes them.
    message.data.data32[0] = p_maximised ? 1 : 0;
    message.data.data32[1] = f_maximisedHorizontally;
    message.data.data32[2] = f_maximisedVertically;
    xcb_send_event(f_connection, 0, f_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(f_connection);
}

// Acts at once from the calling thread, even during a hold, because it does not pass through the
// event queue. A window without a frame is ignored.
void FramingWindowManager::Clicked(xcb_window_t p_window) {
    const std::lock_guard lock(f_mutex);
    const auto found = f_managed.find(p_window);
    if (found == f_managed.end())
        return;
    Raise(found->second.frame);
    Focus(p_window);
    xcb_flush(f_connection);
}

bool FramingWindowManager::StackedAbove(xcb_window_t p_upper, xcb_window_t p_lower) {
    xcb_window_t upper = 0;
    xcb_window_t lower = 0;
    {
        // The lock covers only the lookup of the frames and is released before the round trip to
        // the server. Frames are compared because they are the root's children; the windows
        // themselves lie inside them.
        const std::lock_guard lock(f_mutex);
        const auto u = f_managed.find(p_upper);
        const auto l = f_managed.find(p_lower);
        if (u == f_managed.end() || l == f_managed.end())
            return false;
        upper = u->second.frame;
        lower = l->second.frame;
    }
    const auto tree =
        reply_of(xcb_query_tree_reply(f_connection, xcb_query_tree(f_connection, f_root), nullptr));
    if (!tree)
        return false;
    // The root's children from the bottom of the stack to its top.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // -1 stands for not found, so a frame that vanished in the meantime makes the answer false.
    // With the children {A, B}, B is at 1 and A at 0, so B lies above A.
    int upperAt = -1;
    int lowerAt = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (children[i] == upper)
            upperAt = i;
        if (children[i] == lower)
            lowerAt = i;
    }
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

bool FramingWindowManager::OnTop(xcb_window_t p_window) {
    xcb_window_t frame = 0;
    {
        const std::lock_guard lock(f_mutex);
        const auto found = f_managed.find(p_window);
        if (found == f_managed.end())
            return false;
        frame = found->second.frame;
    }
    const auto tree =
        reply_of(xcb_query_tree_reply(f_connection, xcb_query_tree(f_connection, f_root), nullptr));
    if (!tree)
        return false;
    // From the top of the stack down, the first window shown.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        const auto attributes = reply_of(xcb_get_window_attributes_reply(
            f_connection, xcb_get_window_attributes(f_connection, children[i]), nullptr));
        // Unmapped windows keep their place in the stack and are passed over. The first viewable
        // one decides, so an unmanaged window shown above the frame gives false.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return children[i] == frame;
    }
    return false;
}

std::optional<WindowBounds> FramingWindowManager::Frame(xcb_window_t p_window) {
    const std::lock_guard lock(f_mutex);
    const auto found = f_managed.find(p_window);
    if (found == f_managed.end())
        return std::nullopt;
    // The inside is what is stored and the frame is derived from it: an inside at (100, 100) of
    // 800 x 600 gives a frame at (99, 80) of 802 x 625.
    const WindowBounds& inside = found->second.inside;
    return WindowBounds{inside.left - kLeft, inside.top - kTop, inside.width + kLeft + kRight,
                        inside.height + kTop + kBottom};
}

bool FramingWindowManager::Maximised(xcb_window_t p_window) {
    const std::lock_guard lock(f_mutex);
    const auto found = f_managed.find(p_window);
    return found != f_managed.end() && found->second.maximised;
}

void FramingWindowManager::Run() {
    while (!f_stop) {
        if (!f_hold) {
            // The requests are swapped out under the lock and handled after it is released,
            // because Handle locks f_mutex itself and a std::mutex must not be locked twice by one
            // thread.
            std::vector<Request> held;
            {
                const std::lock_guard lock(f_mutex);
                held.swap(f_held);
            }
            for (const Request& request : held)
                Handle(request.event.data(), request.gravity);
        }
        // Polled rather than waited for, so that the loop also notices f_stop and f_hold while no
        // event comes. Null means either no event or a broken connection, which the error check
        // tells apart.
        const Reply<xcb_generic_event_t> event = reply_of(xcb_poll_for_event(f_connection));
        if (!event) {
            if (xcb_connection_has_error(f_connection) != 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        // The gravity is read when the request comes: the window may give another before a held
        // request is carried out, as it may before a busy manager gets to it.
        uint32_t gravity = kNorthWest;
        // The top bit marks events sent by a client, such as the message of AskMaximised; masking
        // it off leaves the plain event type.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            gravity = Gravity(reinterpret_cast<const xcb_map_request_event_t*>(event.get())->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            gravity = Gravity(reinterpret_cast<const xcb_configure_request_event_t*>(event.get())->window);
            break;
        default:
            break;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(event.get());
        if (f_hold) {
            const std::lock_guard lock(f_mutex);
            // The bytes are copied because the event is freed at the end of this turn.
            f_held.push_back({std::vector<uint8_t>(bytes, bytes + sizeof(xcb_generic_event_t)), gravity});
            continue;
        }
        Handle(bytes, gravity);
    }
}

void FramingWindowManager::Handle(const uint8_t* p_event, uint32_t p_gravity) {
    const auto* event = reinterpret_cast<const xcb_generic_event_t*>(p_event);
    switch (event->response_type & 0x7f) {
    case XCB_MAP_REQUEST:
        Manage(reinterpret_cast<const xcb_map_request_event_t*>(event)->window, p_gravity);
        break;
    case XCB_CONFIGURE_REQUEST:
        Configure(*reinterpret_cast<const xcb_configure_request_event_t*>(event), p_gravity);
        break;
    case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // Activation gives the focus and leaves the stacking order alone. Windows without a frame
        // are ignored.
        if (message->type == f_netActiveWindow) {
            const std::lock_guard lock(f_mutex);
            if (f_managed.count(message->window) != 0)
                Focus(message->window);
            break;
        }
        if (message->type != f_netWmState || message->format != 32)
            break;
        const uint32_t* data = message->data.data32;
        // Naming either direction is enough, and both are then changed together: a request for the
        // horizontal state alone maximises the window fully.
        const bool maximising = data[1] == f_maximisedHorizontally || data[1] == f_maximisedVertically ||
                                data[2] == f_maximisedHorizontally || data[2] == f_maximisedVertically;
        const std::lock_guard lock(f_mutex);
        const auto found = f_managed.find(message->window);
        if (!maximising || found == f_managed.end())
            break;
        // Remove, add or toggle.
        SetMaximised(message->window, found->second, data[0] == 2 ? !found->second.maximised : data[0] == 1);
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        // The window hid itself: so does its frame, until it asks to be shown again.
        const std::lock_guard lock(f_mutex);
        // The entry stays in f_managed, so a later map request finds the frame again. Unmapping
        // the frame brings a notice too, but the map is keyed by the inner windows and does not
        // find it.
        const auto found = f_managed.find(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
        if (found != f_managed.end())
            xcb_unmap_window(f_connection, found->second.frame);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const std::lock_guard lock(f_mutex);
        const auto found = f_managed.find(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        if (found != f_managed.end()) {
            // The frame belongs to this manager and would stay on the screen after its window is
            // gone. The entry is erased last because the frame's id is read from it.
            xcb_destroy_window(f_connection, found->second.frame);
            f_managed.erase(found);
        }
        break;
    }
    // Errors of unchecked requests also arrive here, as type 0, and are dropped; a window may
    // vanish while a request for it is under way.
    default:
        break;
    }
    // One flush sends whatever the called methods queued, including when they returned early.
    xcb_flush(f_connection);
}

// Asks the server for the size hints and waits for the answer. Missing, short or differently
// formatted hints count as north-west, the default gravity.
uint32_t FramingWindowManager::Gravity(xcb_window_t p_window) {
    const auto hints = reply_of(xcb_get_property_reply(
        f_connection,
        xcb_get_property(f_connection, 0, p_window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr));
    // The value length is in bytes: word 17 is present only from 4 * 18 = 72 bytes on.
    if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) < 4 * (kGravityField + 1))
        return kNorthWest;
    const auto* fields = static_cast<const uint32_t*>(xcb_get_property_value(hints.get()));
    return (fields[0] & kGravityGiven) != 0 ? fields[kGravityField] : kNorthWest;
}

void FramingWindowManager::Manage(xcb_window_t p_window, uint32_t p_gravity) {
    const std::lock_guard lock(f_mutex);
    // A window that hid itself and asks to be shown again already has a frame, so both are only
    // mapped and its geometry stays as stored.
    if (const auto found = f_managed.find(p_window); found != f_managed.end()) {
        xcb_map_window(f_connection, p_window);
        xcb_map_window(f_connection, found->second.frame);
        return;
    }
    const auto geometry =
        reply_of(xcb_get_geometry_reply(f_connection, xcb_get_geometry(f_connection, p_window), nullptr));
    // No reply means the window is already gone, so no frame is made for it.
    if (!geometry)
        return;
    Managed managed;
    managed.inside = {geometry->x, geometry->y, geometry->width, geometry->height};
    // A window placed at (100, 100) gets its inside at (101, 120) and its frame at (100, 100).
    // With the static gravity the inside stays at (100, 100) and the frame goes to (99, 80).
    if (p_gravity != kStatic) {
        // The place the window was given is its frame's corner.
        managed.inside.left += kLeft;
        managed.inside.top += kTop;
    }
    managed.frame = xcb_generate_id(f_connection);
    // The values follow the order of their mask bits. Once reparented, the window is a child of
    // the frame and no longer of the root, so the frame needs the same event mask for later
    // requests and notices to reach this manager.
    const uint32_t values[] = {kFramePixel,
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(
        f_connection, XCB_COPY_FROM_PARENT, managed.frame, f_root,
        static_cast<int16_t>(managed.inside.left - kLeft), static_cast<int16_t>(managed.inside.top - kTop),
        static_cast<uint16_t>(managed.inside.width + kLeft + kRight),
        static_cast<uint16_t>(managed.inside.height + kTop + kBottom), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // Should this manager go, the window stays.
    xcb_change_save_set(f_connection, XCB_SET_MODE_INSERT, p_window);
    // The place is relative to the frame. This comes before the mapping, so the window first
    // appears inside its frame.
    xcb_reparent_window(f_connection, p_window, managed.frame, kLeft, kTop);
    // The property's order is left, right, top, bottom, here 1, 1, 20, 5.
    const uint32_t extents[] = {kLeft, kRight, kTop, kBottom};
    xcb_change_property(f_connection, XCB_PROP_MODE_REPLACE, p_window, f_frameExtents, XCB_ATOM_CARDINAL, 32,
                        4, extents);
    const uint32_t normalState[] = {1, XCB_NONE};
    xcb_change_property(f_connection, XCB_PROP_MODE_REPLACE, p_window, f_wmState, f_wmState, 32, 2,
                        normalState);
    // Stored while the lock is held, so a test sees either no frame at all or the complete
    // geometry.
    f_managed[p_window] = managed;
    Apply(p_window, managed);
    // The inner window is mapped first and becomes visible together with its frame.
    xcb_map_window(f_connection, p_window);
    xcb_map_window(f_connection, managed.frame);
}

void FramingWindowManager::Configure(const xcb_configure_request_event_t& p_request, uint32_t p_gravity) {
    const std::lock_guard lock(f_mutex);
    const auto found = f_managed.find(p_request.window);
    if (found == f_managed.end()) {
        // Not managed (yet): done as asked, the values in the order of their flags.
        std::vector<uint32_t> values;
        // The mask is passed on unchanged, so the list must hold exactly one value for each bit
        // set in it.
        const uint16_t mask = p_request.value_mask;
        if (mask & XCB_CONFIG_WINDOW_X)
            values.push_back(static_cast<uint32_t>(p_request.x));
        if (mask & XCB_CONFIG_WINDOW_Y)
            values.push_back(static_cast<uint32_t>(p_request.y));
        if (mask & XCB_CONFIG_WINDOW_WIDTH)
            values.push_back(p_request.width);
        if (mask & XCB_CONFIG_WINDOW_HEIGHT)
            values.push_back(p_request.height);
        if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
            values.push_back(p_request.border_width);
        if (mask & XCB_CONFIG_WINDOW_SIBLING)
            values.push_back(p_request.sibling);
        if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
            values.push_back(p_request.stack_mode);
        xcb_configure_window(f_connection, p_request.window, mask, values.data());
        return;
    }
    Managed& managed = found->second;
    if (p_request.value_mask & XCB_CONFIG_WINDOW_STACK_MODE) {
        // Only a request to come above is followed, and the sibling is disregarded: the frame goes
        // to the top of the whole stack.
        if (p_request.stack_mode == XCB_STACK_MODE_ABOVE)
            Raise(managed.frame);
        // A request about stacking alone ends here, so the window gets no new geometry and no
        // notice.
        if ((p_request.value_mask & ~(XCB_CONFIG_WINDOW_STACK_MODE | XCB_CONFIG_WINDOW_SIBLING)) == 0)
            return;
    }
    // Starts from the current geometry, so whatever the request does not name keeps its value.
    WindowBounds inside = managed.inside;
    if (p_request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
        inside.width = p_request.width;
    if (p_request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
        inside.height = p_request.height;
    // A place asked names the inside's corner with the static gravity, else the frame's.
    const int dx = p_gravity == kStatic ? 0 : kLeft;
    const int dy = p_gravity == kStatic ? 0 : kTop;
    if (p_request.value_mask & XCB_CONFIG_WINDOW_X)
        inside.left = p_request.x + dx;
    if (p_request.value_mask & XCB_CONFIG_WINDOW_Y)
        inside.top = p_request.y + dy;
    // Compared before the new geometry is stored, since afterwards there would be no difference
    // left to see.
    const bool changed = inside.left != managed.inside.left || inside.top != managed.inside.top ||
                         inside.width != managed.inside.width || inside.height != managed.inside.height;
    managed.inside = inside;
    Apply(p_request.window, managed);
    // Repeating the maximised geometry keeps the state; only a real change ends it. The geometry
    // goes out before the state, as in SetMaximised.
    if (managed.maximised && changed) {
        managed.maximised = false;
        WriteState(p_request.window, false);
    }
}

// p_managed is an entry of f_managed, so the caller must hold f_mutex for the whole call.
void FramingWindowManager::SetMaximised(xcb_window_t p_window, Managed& p_managed, bool p_maximised) {
    if (p_maximised != p_managed.maximised) {
        if (p_maximised) {
            // Saved only on the change from normal to maximised; a repeated request would
            // otherwise overwrite the size to go back to with the full-screen one.
            p_managed.restored = p_managed.inside;
            // On a 1280 x 1024 screen the inside becomes 1278 x 999 at (1, 20), so the frame
            // covers the screen exactly from (0, 0).
            p_managed.inside = {kLeft, kTop, f_screenWidth - kLeft - kRight, f_screenHeight - kTop - kBottom};
        } else {
            p_managed.inside = p_managed.restored;
        }
        p_managed.maximised = p_maximised;
        // The new size first, then the state, as a manager may send them.
        Apply(p_window, p_managed);
    }
    // Written even when nothing changed, so a window that repeats its request still gets a
    // property notice as an answer.
    WriteState(p_window, p_maximised);
}

void FramingWindowManager::Apply(xcb_window_t p_window, const Managed& p_managed) {
    const WindowBounds& inside = p_managed.inside;
    // The frame's place is relative to the root, and its size is the inside plus the borders.
    const uint32_t frame[] = {static_cast<uint32_t>(inside.left - kLeft),
                              static_cast<uint32_t>(inside.top - kTop),
                              static_cast<uint32_t>(inside.width + kLeft + kRight),
                              static_cast<uint32_t>(inside.height + kTop + kBottom)};
    xcb_configure_window(f_connection, p_managed.frame,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         frame);
    // Inside the frame the place is constant, so a move of the frame alone changes nothing the
    // server would report to the window.
    const uint32_t within[] = {kLeft, kTop, static_cast<uint32_t>(inside.width),
                               static_cast<uint32_t>(inside.height)};
    xcb_configure_window(f_connection, p_window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         within);
    // The window learns where it is on the screen, which its own notice, relative to the frame,
    // does not say.
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = p_window;
    notice.window = p_window;
    notice.above_sibling = XCB_NONE;
    notice.x = static_cast<int16_t>(inside.left);
    notice.y = static_cast<int16_t>(inside.top);
    notice.width = static_cast<uint16_t>(inside.width);
    notice.height = static_cast<uint16_t>(inside.height);
    xcb_send_event(f_connection, 0, p_window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notice));
}

// Sets both directions or neither. The property is replaced as a whole, so other states in it are
// lost, and a length of 0 leaves it present but empty.
void FramingWindowManager::WriteState(xcb_window_t p_window, bool p_maximised) {
    const xcb_atom_t states[] = {f_maximisedHorizontally, f_maximisedVertically};
    xcb_change_property(f_connection, XCB_PROP_MODE_REPLACE, p_window, f_netWmState, XCB_ATOM_ATOM, 32,
                        p_maximised ? 2 : 0, states);
}

void FramingWindowManager::Raise(xcb_window_t p_frame) {
    // Without a sibling, above means the top of all the root's children. The request is only
    // queued; the callers flush.
    const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(f_connection, p_frame, XCB_CONFIG_WINDOW_STACK_MODE, above);
}

void FramingWindowManager::Focus(xcb_window_t p_window) {
    // Should the window stop being viewable, the focus reverts to its parent. The current time
    // stands for the server's own clock, so the request is not refused as outdated.
    xcb_set_input_focus(f_connection, XCB_INPUT_FOCUS_PARENT, p_window, XCB_CURRENT_TIME);
}

// Creates the atom if the server does not know it yet and waits for the reply; a failed request
// gives XCB_NONE.
xcb_atom_t FramingWindowManager::Atom(const char* p_name) {
    const auto reply = reply_of(xcb_intern_atom_reply(
        f_connection, xcb_intern_atom(f_connection, 0, static_cast<uint16_t>(std::strlen(p_name)), p_name),
        nullptr));
    return reply ? reply->atom : XCB_NONE;
}

} // namespace tv::test
