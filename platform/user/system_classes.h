// The system window classes of the dialog manager: "#32770" (the dialog
// class, WC_DIALOG), "Static" and "Button". Internal contract with the user
// core, which calls RegisterSystemClasses once before its first class
// lookup and maps template class ordinals (0x0080 Button, 0x0082 Static ...)
// onto these names.
#ifndef USER_SYSTEM_CLASSES_H
#define USER_SYSTEM_CLASSES_H

// Registers the three classes as global classes (no instance). Calling it
// again is harmless: a class that exists already is left as it is.
void RegisterSystemClasses();

#endif
