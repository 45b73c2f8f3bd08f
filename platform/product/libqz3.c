/* The product's client library, as far as the installer sees it: a file that the product links point at. */
const char *qz3Version(void);

const char *qz3Version(void) { return "QZ3 6.1.0"; }
