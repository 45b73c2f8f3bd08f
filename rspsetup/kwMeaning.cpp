// What the response keywords set, by ranges of response codes, and the products they need.
// Each row: first code, last code, meaning ("%s": the keyword's base name), products (empty: any).
#include "rspsetup/kwMeaning.h"

#define ANY ""
// This is a noun phrase because the page puts it after "Needs": the row of code 1007 reads "YES:
// create the SAMPLE database in the instance. Needs a server product." Which products count as one
// is told in the introduction to the page's keyword section, so a change of that set belongs there
// and not here. The row of code 1011 names its product in a literal of its own, since only one
// product will do.
#define SERVER "a server product"
// The compiler joins adjacent string literals, so this becomes "a server product, with IPX/SPX on
// this machine". It works only while SERVER is a macro for a literal; a pointer constant could not
// be joined this way. The rows of the instance (1012 to 1016) and of the administration server
// (2006 to 2010) share it, so rewording it changes both groups.
#define IPX SERVER ", with IPX/SPX on this machine"

// clang-format off
const TypeKeywordMeaning kwMeaning[] = {
  {   1,    1, "the directory of the package files, ending in /; default: the medium's, when the installer runs from one", ANY},
  { 100,  100, "a product to install, one line each; SERVER_OUTPOST and QUERY_GOVERNOR_SERVER select nothing", ANY},
  { 101,  101, "a component to add to the products, by its component name (such as JAVA_SUPPORT); one line for each", ANY},
  {1000, 1000, "the database instance's owner: the instance is created for this user, who is created when new", SERVER},
  {1001, 1001, "the instance owner's user ID, for a new user; default: the next free one", SERVER},
  {1002, 1002, "the instance owner's group, created when new", SERVER},
  {1003, 1003, "the instance owner's group ID, for a new group; default: the next free one", SERVER},
  {1004, 1004, "the instance owner's home directory, for a new user", SERVER},
  {1005, 1005, "the instance owner's password, for a new user; default: QZ3IDEFPWD or a random one", SERVER},
  {1006, 1006, "how the instance authenticates its users; default SERVER", SERVER},
  {1007, 1007, "YES: create the SAMPLE database in the instance", SERVER},
  {1008, 1008, "YES: start the instance when the system starts", SERVER},
  {1009, 1009, "the instance's TCP/IP service name, added to /etc/services when new", SERVER},
  {1010, 1010, "the port of the instance's TCP/IP service", SERVER},
  {1011, 1011, "the inter-node port of a clustered server; default: the port plus 10000", "SERVER_CLUSTER"},
  {1012, 1012, "the NetWare file server of the instance's IPX/SPX set-up", IPX},
  {1013, 1013, "the instance's IPX/SPX socket, four hexadecimal digits", IPX},
  {1014, 1014, "the instance's object name in the NetWare bindery", IPX},
  {1015, 1015, "the NetWare user that registers the instance in the bindery", IPX},
  {1016, 1016, "the password of the NetWare user that registers the instance", IPX},
  {1017, 1017, "the instance owner's password as a crypt(3) hash ($y$, $6$ ...), written to the new user's account as it stands; instead of QZ3.PASSWORD", SERVER},
  {1050, 1050, "the fenced user, under whose account the instance's fenced routines run; the instance owner's name runs them as the owner (warning QZI1750W)", SERVER},
  {1051, 1051, "the fenced user's user ID, for a new user; default: the next free one", SERVER},
  {1052, 1052, "the fenced user's group, created when new", SERVER},
  {1053, 1053, "the fenced user's group ID, for a new group; default: the next free one", SERVER},
  {1054, 1054, "the fenced user's home directory, for a new user", SERVER},
  {1055, 1055, "the fenced user's password, for a new user; default: QZ3IDEFPWD or a random one", SERVER},
  {1056, 1056, "the fenced user's password as a crypt(3) hash, for a new user; instead of UDF.PASSWORD", SERVER},
  {1100, 1167, "the instance configuration parameter %s (qz3 update dbm cfg using %s)", SERVER},
  {1200, 1246, "the instance registry variable %s (qz3iset -i OWNER %s=value)", SERVER},
  {2000, 2000, "the administration server's owner: the server is created for this user, who is created when new", SERVER},
  {2001, 2001, "the administration server owner's user ID, for a new user; default: the next free one", SERVER},
  {2002, 2002, "the administration server owner's group, created when new", SERVER},
  {2003, 2003, "the administration server owner's group ID, for a new group; default: the next free one", SERVER},
  {2004, 2004, "the administration server owner's home directory, for a new user", SERVER},
  {2005, 2005, "the administration server owner's password, for a new user; default: QZ3IDEFPWD or a random one", SERVER},
  {2006, 2006, "the NetWare file server of the administration server's IPX/SPX set-up", IPX},
  {2007, 2007, "the administration server's IPX/SPX socket, four hexadecimal digits", IPX},
  {2008, 2008, "the administration server's object name in the NetWare bindery", IPX},
  {2009, 2009, "the NetWare user that registers the administration server in the bindery", IPX},
  {2010, 2010, "the password of the NetWare user that registers the administration server", IPX},
  {2011, 2011, "the administration server owner's password as a crypt(3) hash, for a new user; instead of ADMIN.PASSWORD", SERVER},
  {2100, 2111, "the administration server's configuration parameter %s (qz3 update admin cfg using %s)", SERVER},
  {2200, 2204, "the administration server's registry variable %s (qz3iset -i OWNER %s=value)", SERVER},
  {5000, 5051, "the global registry variable %s (qz3iset -g %s=value)", SERVER},
};
// clang-format on
const int kwMeaningSize = static_cast<int>(sizeof kwMeaning / sizeof kwMeaning[0]);
