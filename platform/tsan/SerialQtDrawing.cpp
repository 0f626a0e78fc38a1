// Compiled into every program of the ThreadSanitizer build, nowhere else.
//
// Qt's drawing spreads large fills, conversions and scalings over its global thread pool and
// hands each piece over under Qt's own locks (futexes), which ThreadSanitizer cannot see in
// Debian's Qt: the pool's thread freeing a piece the main thread made looks like a race, and
// no suppression can name the freeing function (Qt carries no symbols for it). Qt draws
// serially where the global pool is missing, as it is while the application shuts down; this
// definition, which the dynamic linker prefers to Qt Core's, makes it missing throughout.
// No thread of ours uses the global pool, so what the build checks of our code is unchanged.
#include <QThreadPool>

QThreadPool* QThreadPool::globalInstance() { return nullptr; }
