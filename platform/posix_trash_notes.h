// Notes of a freedesktop trash whose file never arrived: left by a crash
// between writing the note and moving the file, by us or by another
// program.
#ifndef DUNRA_PLATFORM_POSIX_TRASH_NOTES_H_
#define DUNRA_PLATFORM_POSIX_TRASH_NOTES_H_

#include <ctime>
#include <string>

namespace dunra {

// Another program may be between its note and its file right now, and a
// file copied in from another file system can take minutes to arrive:
// only a note untouched for this long is taken as abandoned.
inline constexpr std::time_t kAbandonedNoteAge = 60 * 60;

// Removes trash/info/<name>.trashinfo where trash/files/<name> does not
// exist (not even as a dangling link) and the note, a plain file of this
// user, was last written kAbandonedNoteAge or more before now. Follows
// no link, reads info/ once, and gives up quietly on any error: the
// notes are only leftovers.
void RemoveAbandonedTrashNotes(const std::string& trash, std::time_t now);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_TRASH_NOTES_H_
