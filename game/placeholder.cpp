// Defines a single global integer set to 0, and nothing else.
int wildshiftGameLibrary = 0;
