/*
 * Owns one coroutine frame through its handle: a move hands the frame over, and Resume runs it
 * from one wait to the next.
 */
#include "engine/core/Routine.h"

#include "engine/log/Log.h"

#include <exception>

namespace Engine
{
void Routine::promise_type::unhandled_exception()
{
    // Routines must not throw; an escaping exception ends the routine with an error line.
    try
    {
        // Rethrows the exception in flight so the handlers below can sort it by type.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o)
    {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    // A finished coroutine stays suspended at its final suspend point, so its frame must be freed
    // here too.
    if (_handle) _handle.destroy();
}

bool Routine::Resume()
{
    if (!_handle || _handle.done()) return false;
    _handle.promise().wait = WaitKind::None;
    _handle.resume();
    return !_handle.done();
}
} // namespace Engine
