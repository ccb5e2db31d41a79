/*
 * Defines the PulseAudio client functions under their own names, so callers use the ordinary
 * headers while each function forwards to the one looked up in libpulse.so.0 on its first call.
 * Most wrappers add nothing to the call. The exceptions maintain a registry: creating a threaded
 * loop or a context records which loop serves it, disconnecting or releasing a context looks that
 * loop up and takes its lock, and freeing the loop removes its records. The remaining calls take
 * no lock, so with a threaded loop their callers hold it as the library requires.
 */
#include "core/KnihovnaNaZadost.h"
#include "core/Mutex.h"

#include <pulse/pulseaudio.h>
#include <pulse/thread-mainloop.h>

#include <unordered_map>

// The sound server's client library is opened when the sound layer first
// calls it, not when the program starts: it pulls in a dozen libraries (the
// sound file and codec libraries among them) that `kvelo --mcp` and the other
// modes without sound would load and relocate at every start for nothing.
// The program links none of it.

namespace {

// The initialisation of a static local runs once even when several threads make the first call
// together; the others wait for it.
const kvelo::KnihovnaNaZadost& pulse() {
    static const auto* k = new kvelo::KnihovnaNaZadost("PulseAudio", {"libpulse.so.0"});
    return *k;
}

// The compiler checks the type against the header but cannot check the string, so a wrapper copied
// for a new function needs its name changed in both places.
template <typename Funkce>
Funkce funkce(const char* jmeno) {
    return pulse().funkce<Funkce>(jmeno);
}

// Which threaded loop serves which context, for the contexts made on one.
//
// Qt's media player (its sound server layer, as Qt 6.4 has it) ends its
// connection from its exit handlers by disconnecting and dropping its
// context without holding the lock of the threaded loop that serves it,
// while that loop's thread still runs. The disconnection frees the
// connection's events behind the loop's back, and the loop, cleaning up
// dead events at that moment, aborts the whole program ("Assertion
// 'm->io_events_please_scan == 0' failed"), now and then, at the end of a
// run that went well. Its calls come through these functions, so they take
// the loop's lock for whoever calls without it: the lock may be taken again
// by its holder, so a caller that holds it already loses nothing.
class VlaknoveSmycky {
public:
    // Has to run before any context is made on `api`, because kontext() copies the loop from this
    // map at that moment and does not look again later.
    void smycka(const pa_mainloop_api* api, pa_threaded_mainloop* smycka) {
        kvelo::Zamek z(mutex_);
        smycky_[api] = smycka;
    }

    // A context made on `api` (which may be any loop's).
    void kontext(const pa_context* kontext, const pa_mainloop_api* api) {
        kvelo::Zamek z(mutex_);
        // The address serves purely as a key. One that belongs to a plain pa_mainloop is not
        // found, and its contexts are then called without a lock.
        const auto smycka = smycky_.find(api);
        if (smycka == smycky_.end()) {
            // A new context may take a freed one's address.
            kontexty_.erase(kontext);
        } else {
            // Assignment rather than insertion, so that a record left by a freed context at the
            // same address is replaced by the new loop.
            kontexty_[kontext] = smycka->second;
        }
    }

    // Both maps are searched by value, since the loop is not their key. A context record left
    // behind would later hand out a pointer to a freed loop.
    void zrus(const pa_threaded_mainloop* smycka) {
        kvelo::Zamek z(mutex_);
        std::erase_if(smycky_, [&](const auto& p) { return p.second == smycka; });
        std::erase_if(kontexty_, [&](const auto& p) { return p.second == smycka; });
    }

    // The threaded loop that serves `kontext`, nothing for one on a loop of
    // another kind.
    pa_threaded_mainloop* smyckaKontextu(const pa_context* kontext) {
        // The mutex is released on return, before the caller takes the loop's lock. A thread that
        // holds the loop's lock while it registers a context therefore cannot deadlock with one
        // that is looking a loop up.
        kvelo::Zamek z(mutex_);
        const auto k = kontexty_.find(kontext);
        return k == kontexty_.end() ? nullptr : k->second;
    }

private:
    // Guards the two maps and is held for map operations alone; no PulseAudio function is called
    // under it.
    kvelo::Mutex mutex_;
    std::unordered_map<const pa_mainloop_api*, pa_threaded_mainloop*> smycky_
        KVELO_GUARDED_BY(mutex_);
    std::unordered_map<const pa_context*, pa_threaded_mainloop*> kontexty_ KVELO_GUARDED_BY(mutex_);
};

// Never destroyed, as the library: the calls come from exit handlers too.
VlaknoveSmycky& vlaknoveSmycky() {
    static auto* s = new VlaknoveSmycky;
    return *s;
}

// Calls `volani` holding the lock of the threaded loop that serves
// `kontext`, unless on that loop's own thread (which holds it already).
template <typename Volani>
void podZamkemSmycky(const pa_context* kontext, Volani volani) {
    // Looked up before `volani` runs, as that call may free the context.
    pa_threaded_mainloop* smycka = vlaknoveSmycky().smyckaKontextu(kontext);
    // The null test has to come first, because the thread query needs a real loop. The query
    // itself is needed because the library forbids taking the lock from the loop's own thread,
    // where callbacks run.
    if (!smycka || pa_threaded_mainloop_in_thread(smycka)) {
        volani();
        return;
    }
    // Waits until the loop's thread is not dispatching events, so its lists do not change while it
    // walks them. For a caller that already holds the lock this adds one level, which the unlock
    // below takes off again.
    pa_threaded_mainloop_lock(smycka);
    volani();
    pa_threaded_mainloop_unlock(smycka);
}

}  // namespace

extern "C" {

int pa_context_connect(pa_context* a0, const char* a1, pa_context_flags_t a2,
                       const pa_spawn_api* a3) {
    // The pattern of all the wrappers: the static keeps the library's function after the first
    // call. The global name appears just inside decltype, which does not evaluate it; calling it
    // directly would enter this wrapper again without end.
    static const auto f = funkce<decltype(&::pa_context_connect)>("pa_context_connect");
    return f(a0, a1, a2, a3);
}

void pa_context_disconnect(pa_context* a0) {
    static const auto f = funkce<decltype(&::pa_context_disconnect)>("pa_context_disconnect");
    // The context's record stays in the registry after this, because the pa_context_unref that
    // follows needs the same loop's lock.
    podZamkemSmycky(a0, [&] { f(a0); });
}

// Gives the context's latest error, so it should be read before another call on that context can
// fail.
int pa_context_errno(const pa_context* a0) {
    static const auto f = funkce<decltype(&::pa_context_errno)>("pa_context_errno");
    return f(a0);
}

// As with every function here that returns a pa_operation, the caller owns the reference and gives
// it back with pa_operation_unref. The answer arrives later, in the callback, and the structure
// passed there is valid only during it.
pa_operation* pa_context_get_server_info(pa_context* a0, pa_server_info_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_context_get_server_info)>("pa_context_get_server_info");
    return f(a0, a1, a2);
}

// The callback comes once for each sink and once more with its end marker set and no sink, so it
// must test the marker before it reads the structure.
pa_operation* pa_context_get_sink_info_list(pa_context* a0, pa_sink_info_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_context_get_sink_info_list)>("pa_context_get_sink_info_list");
    return f(a0, a1, a2);
}

pa_operation* pa_context_get_sink_input_info_list(pa_context* a0, pa_sink_input_info_cb_t a1,
                                                  void* a2) {
    static const auto f = funkce<decltype(&::pa_context_get_sink_input_info_list)>(
        "pa_context_get_sink_input_info_list");
    return f(a0, a1, a2);
}

// Uses the list form of callback even for one source, so the closing call with the end marker
// comes here too.
pa_operation* pa_context_get_source_info_by_index(pa_context* a0, uint32_t a1,
                                                  pa_source_info_cb_t a2, void* a3) {
    static const auto f = funkce<decltype(&::pa_context_get_source_info_by_index)>(
        "pa_context_get_source_info_by_index");
    return f(a0, a1, a2, a3);
}

// `a1` is the index of the recording stream as the server knows it, the number pa_stream_get_index
// returns, not the index of a device.
pa_operation* pa_context_move_source_output_by_name(pa_context* a0, uint32_t a1, const char* a2,
                                                    pa_context_success_cb_t a3, void* a4) {
    static const auto f = funkce<decltype(&::pa_context_move_source_output_by_name)>(
        "pa_context_move_source_output_by_name");
    return f(a0, a1, a2, a3, a4);
}

// The list also holds the monitor sources of sinks, not just microphones and other inputs.
pa_operation* pa_context_get_source_info_list(pa_context* a0, pa_source_info_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_context_get_source_info_list)>("pa_context_get_source_info_list");
    return f(a0, a1, a2);
}

pa_operation* pa_context_get_source_output_info_list(pa_context* a0, pa_source_output_info_cb_t a1,
                                                     void* a2) {
    static const auto f = funkce<decltype(&::pa_context_get_source_output_info_list)>(
        "pa_context_get_source_output_info_list");
    return f(a0, a1, a2);
}

// Connecting finishes in the background, so a successful pa_context_connect does not yet mean a
// ready context; this state tells.
pa_context_state_t pa_context_get_state(const pa_context* a0) {
    static const auto f = funkce<decltype(&::pa_context_get_state)>("pa_context_get_state");
    return f(a0);
}

pa_context* pa_context_new(pa_mainloop_api* a0, const char* a1) {
    static const auto f = funkce<decltype(&::pa_context_new)>("pa_context_new");
    pa_context* k = f(a0, a1);
    // Recorded before the caller gets the pointer, so no disconnect can come ahead of the record.
    // For an `a0` of a plain loop this instead clears an old record under the same address.
    vlaknoveSmycky().kontext(k, a0);
    return k;
}

pa_context* pa_context_new_with_proplist(pa_mainloop_api* a0, const char* a1,
                                         const pa_proplist* a2) {
    static const auto f =
        funkce<decltype(&::pa_context_new_with_proplist)>("pa_context_new_with_proplist");
    pa_context* k = f(a0, a1, a2);
    // The same record as in pa_context_new; without it, contexts made this way would be
    // disconnected and released without the lock.
    vlaknoveSmycky().kontext(k, a0);
    return k;
}

pa_operation* pa_context_set_default_sink(pa_context* a0, const char* a1,
                                          pa_context_success_cb_t a2, void* a3) {
    static const auto f =
        funkce<decltype(&::pa_context_set_default_sink)>("pa_context_set_default_sink");
    return f(a0, a1, a2, a3);
}

pa_operation* pa_context_set_default_source(pa_context* a0, const char* a1,
                                            pa_context_success_cb_t a2, void* a3) {
    static const auto f =
        funkce<decltype(&::pa_context_set_default_source)>("pa_context_set_default_source");
    return f(a0, a1, a2, a3);
}

// The callback runs where the loop dispatches, which for a threaded loop is its own thread, with
// the lock held.
void pa_context_set_state_callback(pa_context* a0, pa_context_notify_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_context_set_state_callback)>("pa_context_set_state_callback");
    f(a0, a1, a2);
}

// Setting the callback is not enough to get events: pa_context_subscribe must also ask the server
// for them.
void pa_context_set_subscribe_callback(pa_context* a0, pa_context_subscribe_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_context_set_subscribe_callback)>("pa_context_set_subscribe_callback");
    f(a0, a1, a2);
}

// The mask replaces the one from an earlier call rather than adding to it.
pa_operation* pa_context_subscribe(pa_context* a0, pa_subscription_mask_t a1,
                                   pa_context_success_cb_t a2, void* a3) {
    static const auto f = funkce<decltype(&::pa_context_subscribe)>("pa_context_subscribe");
    return f(a0, a1, a2, a3);
}

void pa_context_unref(pa_context* a0) {
    static const auto f = funkce<decltype(&::pa_context_unref)>("pa_context_unref");
    // Dropping the last reference tears down a connection that is still open, which touches the
    // loop's events just as a disconnect does. The registry record is kept, since this may not be
    // the last reference; it goes when the loop is freed or the address is reused.
    podZamkemSmycky(a0, [&] { f(a0); });
}

// Bytes for one sample of every channel: 16-bit stereo gives 2 × 2 = 4.
size_t pa_frame_size(const pa_sample_spec* a0) {
    static const auto f = funkce<decltype(&::pa_frame_size)>("pa_frame_size");
    return f(a0);
}

struct timeval* pa_gettimeofday(struct timeval* a0) {
    static const auto f = funkce<decltype(&::pa_gettimeofday)>("pa_gettimeofday");
    return f(a0);
}

// Needs no registry cleanup, because plain loops are never recorded there.
void pa_mainloop_free(pa_mainloop* a0) {
    static const auto f = funkce<decltype(&::pa_mainloop_free)>("pa_mainloop_free");
    f(a0);
}

// The interface belongs to the loop and ends with it; the caller does not free it.
pa_mainloop_api* pa_mainloop_get_api(pa_mainloop* a0) {
    static const auto f = funkce<decltype(&::pa_mainloop_get_api)>("pa_mainloop_get_api");
    return f(a0);
}

pa_mainloop* pa_mainloop_new() {
    static const auto f = funkce<decltype(&::pa_mainloop_new)>("pa_mainloop_new");
    return f();
}

// Makes pa_mainloop_run return, and `a1` becomes the value that run stores for its caller.
void pa_mainloop_quit(pa_mainloop* a0, int a1) {
    static const auto f = funkce<decltype(&::pa_mainloop_quit)>("pa_mainloop_quit");
    f(a0, a1);
}

int pa_mainloop_run(pa_mainloop* a0, int* a1) {
    static const auto f = funkce<decltype(&::pa_mainloop_run)>("pa_mainloop_run");
    return f(a0, a1);
}

void pa_mainloop_set_poll_func(pa_mainloop* a0, pa_poll_func a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_mainloop_set_poll_func)>("pa_mainloop_set_poll_func");
    f(a0, a1, a2);
}

// After this the callback no longer comes, but the server may still carry the request out, and the
// reference must still be released.
void pa_operation_cancel(pa_operation* a0) {
    static const auto f = funkce<decltype(&::pa_operation_cancel)>("pa_operation_cancel");
    f(a0);
}

pa_operation_state_t pa_operation_get_state(const pa_operation* a0) {
    static const auto f = funkce<decltype(&::pa_operation_get_state)>("pa_operation_get_state");
    return f(a0);
}

// Releasing the reference does not cancel: an operation still running goes on and its callback
// still comes.
void pa_operation_unref(pa_operation* a0) {
    static const auto f = funkce<decltype(&::pa_operation_unref)>("pa_operation_unref");
    f(a0);
}

void pa_proplist_free(pa_proplist* a0) {
    static const auto f = funkce<decltype(&::pa_proplist_free)>("pa_proplist_free");
    f(a0);
}

// The string belongs to the property list, so it must not be freed or used after the list is gone.
// A missing key gives null.
const char* pa_proplist_gets(const pa_proplist* a0, const char* a1) {
    static const auto f = funkce<decltype(&::pa_proplist_gets)>("pa_proplist_gets");
    return f(a0, a1);
}

pa_proplist* pa_proplist_new() {
    static const auto f = funkce<decltype(&::pa_proplist_new)>("pa_proplist_new");
    return f();
}

// Setting a key again replaces its earlier value.
int pa_proplist_sets(pa_proplist* a0, const char* a1, const char* a2) {
    static const auto f = funkce<decltype(&::pa_proplist_sets)>("pa_proplist_sets");
    return f(a0, a1, a2);
}

int pa_sample_spec_valid(const pa_sample_spec* a0) {
    static const auto f = funkce<decltype(&::pa_sample_spec_valid)>("pa_sample_spec_valid");
    return f(a0);
}

// `a2` works both ways: it takes the size wanted and returns the size granted, which may be
// smaller, so the caller must fill no more than the returned amount.
int pa_stream_begin_write(pa_stream* a0, void** a1, size_t* a2) {
    static const auto f = funkce<decltype(&::pa_stream_begin_write)>("pa_stream_begin_write");
    return f(a0, a1, a2);
}

// A null `a1` leaves the choice of device to the server.
int pa_stream_connect_playback(pa_stream* a0, const char* a1, const pa_buffer_attr* a2,
                               pa_stream_flags_t a3, const pa_cvolume* a4, pa_stream* a5) {
    static const auto f =
        funkce<decltype(&::pa_stream_connect_playback)>("pa_stream_connect_playback");
    return f(a0, a1, a2, a3, a4, a5);
}

int pa_stream_connect_record(pa_stream* a0, const char* a1, const pa_buffer_attr* a2,
                             pa_stream_flags_t a3) {
    static const auto f = funkce<decltype(&::pa_stream_connect_record)>("pa_stream_connect_record");
    return f(a0, a1, a2, a3);
}

int pa_stream_disconnect(pa_stream* a0) {
    static const auto f = funkce<decltype(&::pa_stream_disconnect)>("pa_stream_disconnect");
    return f(a0);
}

// Removes the fragment last returned by pa_stream_peek; without it the next peek returns the same
// fragment again.
int pa_stream_drop(pa_stream* a0) {
    static const auto f = funkce<decltype(&::pa_stream_drop)>("pa_stream_drop");
    return f(a0);
}

uint32_t pa_stream_get_device_index(const pa_stream* a0) {
    static const auto f =
        funkce<decltype(&::pa_stream_get_device_index)>("pa_stream_get_device_index");
    return f(a0);
}

const char* pa_stream_get_device_name(const pa_stream* a0) {
    static const auto f =
        funkce<decltype(&::pa_stream_get_device_name)>("pa_stream_get_device_name");
    return f(a0);
}

uint32_t pa_stream_get_index(const pa_stream* a0) {
    static const auto f = funkce<decltype(&::pa_stream_get_index)>("pa_stream_get_index");
    return f(a0);
}

// The latency in `a1` is unsigned, and its sign comes separately in `a2`. The call fails until
// timing information has arrived, for which pa_stream_update_timing_info can ask.
int pa_stream_get_latency(pa_stream* a0, pa_usec_t* a1, int* a2) {
    static const auto f = funkce<decltype(&::pa_stream_get_latency)>("pa_stream_get_latency");
    return f(a0, a1, a2);
}

pa_stream_state_t pa_stream_get_state(const pa_stream* a0) {
    static const auto f = funkce<decltype(&::pa_stream_get_state)>("pa_stream_get_state");
    return f(a0);
}

pa_stream* pa_stream_new(pa_context* a0, const char* a1, const pa_sample_spec* a2,
                         const pa_channel_map* a3) {
    static const auto f = funkce<decltype(&::pa_stream_new)>("pa_stream_new");
    return f(a0, a1, a2, a3);
}

// The stream takes a copy of the properties, so `a4` remains the caller's to free.
pa_stream* pa_stream_new_with_proplist(pa_context* a0, const char* a1, const pa_sample_spec* a2,
                                       const pa_channel_map* a3, pa_proplist* a4) {
    static const auto f =
        funkce<decltype(&::pa_stream_new_with_proplist)>("pa_stream_new_with_proplist");
    return f(a0, a1, a2, a3, a4);
}

// Two cases give null data. With a size of zero the buffer is empty and nothing may be dropped;
// with a size above zero it is a hole in the recording, which must still be dropped and counted as
// time that passed.
int pa_stream_peek(pa_stream* a0, const void** a1, size_t* a2) {
    static const auto f = funkce<decltype(&::pa_stream_peek)>("pa_stream_peek");
    return f(a0, a1, a2);
}

size_t pa_stream_readable_size(const pa_stream* a0) {
    static const auto f = funkce<decltype(&::pa_stream_readable_size)>("pa_stream_readable_size");
    return f(a0);
}

// Once a stream has moved, device index and name read earlier no longer hold and have to be asked
// for again.
void pa_stream_set_moved_callback(pa_stream* a0, pa_stream_notify_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_stream_set_moved_callback)>("pa_stream_set_moved_callback");
    f(a0, a1, a2);
}

void pa_stream_set_read_callback(pa_stream* a0, pa_stream_request_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_stream_set_read_callback)>("pa_stream_set_read_callback");
    f(a0, a1, a2);
}

void pa_stream_set_state_callback(pa_stream* a0, pa_stream_notify_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_stream_set_state_callback)>("pa_stream_set_state_callback");
    f(a0, a1, a2);
}

// The callback receives how many bytes the server is ready to take, not frames.
void pa_stream_set_write_callback(pa_stream* a0, pa_stream_request_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_stream_set_write_callback)>("pa_stream_set_write_callback");
    f(a0, a1, a2);
}

void pa_stream_unref(pa_stream* a0) {
    static const auto f = funkce<decltype(&::pa_stream_unref)>("pa_stream_unref");
    f(a0);
}

pa_operation* pa_stream_update_timing_info(pa_stream* a0, pa_stream_success_cb_t a1, void* a2) {
    static const auto f =
        funkce<decltype(&::pa_stream_update_timing_info)>("pa_stream_update_timing_info");
    return f(a0, a1, a2);
}

// With a null `a3` the library copies the data before returning, unless the buffer came from
// pa_stream_begin_write; otherwise `a3` is called when the data is no longer needed.
int pa_stream_write(pa_stream* a0, const void* a1, size_t a2, pa_free_cb_t a3, int64_t a4,
                    pa_seek_mode_t a5) {
    static const auto f = funkce<decltype(&::pa_stream_write)>("pa_stream_write");
    return f(a0, a1, a2, a3, a4, a5);
}

void pa_threaded_mainloop_free(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_free)>("pa_threaded_mainloop_free");
    // Comes before the free: afterwards another thread could get a new loop at the same address,
    // and this would erase the new loop's records.
    vlaknoveSmycky().zrus(a0);
    f(a0);
}

pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_get_api)>("pa_threaded_mainloop_get_api");
    return f(a0);
}

int pa_threaded_mainloop_in_thread(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_in_thread)>("pa_threaded_mainloop_in_thread");
    return f(a0);
}

// Also called by podZamkemSmycky, so both that path and direct callers end at the same library
// lock.
void pa_threaded_mainloop_lock(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_lock)>("pa_threaded_mainloop_lock");
    f(a0);
}

pa_threaded_mainloop* pa_threaded_mainloop_new() {
    static const auto f = funkce<decltype(&::pa_threaded_mainloop_new)>("pa_threaded_mainloop_new");
    pa_threaded_mainloop* smycka = f();
    // A failed creation returns null and is not recorded, as there is no loop to ask for its
    // interface.
    if (smycka) {
        // Known from the start, whatever its maker asks for first.
        vlaknoveSmycky().smycka(pa_threaded_mainloop_get_api(smycka), smycka);
    }
    return smycka;
}

// With a nonzero `a1` the call, made from the loop's thread, blocks until the woken thread answers
// with an accept; with zero it returns at once.
void pa_threaded_mainloop_signal(pa_threaded_mainloop* a0, int a1) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_signal)>("pa_threaded_mainloop_signal");
    f(a0, a1);
}

int pa_threaded_mainloop_start(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_start)>("pa_threaded_mainloop_start");
    return f(a0);
}

// Must be called without the lock: it waits for the loop's thread to end, and that thread may need
// the lock to get there.
void pa_threaded_mainloop_stop(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_stop)>("pa_threaded_mainloop_stop");
    f(a0);
}

void pa_threaded_mainloop_unlock(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_unlock)>("pa_threaded_mainloop_unlock");
    f(a0);
}

// Gives the lock up while waiting and holds it again on return. A wake-up does not prove that the
// awaited thing happened, so callers test their condition in a loop.
void pa_threaded_mainloop_wait(pa_threaded_mainloop* a0) {
    static const auto f =
        funkce<decltype(&::pa_threaded_mainloop_wait)>("pa_threaded_mainloop_wait");
    f(a0);
}

// Changes `a0` in place and returns the same pointer, not a new value.
struct timeval* pa_timeval_add(struct timeval* a0, pa_usec_t a1) {
    static const auto f = funkce<decltype(&::pa_timeval_add)>("pa_timeval_add");
    return f(a0, a1);
}

// Rounds down to whole frames: 10000 µs of 16-bit stereo at 48000 Hz is 480 frames, or 1920 bytes.
size_t pa_usec_to_bytes(pa_usec_t a0, const pa_sample_spec* a1) {
    static const auto f = funkce<decltype(&::pa_usec_to_bytes)>("pa_usec_to_bytes");
    return f(a0, a1);
}

}  // extern "C"
