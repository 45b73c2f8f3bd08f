// The tasks that the planning and report code names, and the task statuses. A test holds each
// task name against its row of taskProperty.
#pragma once

#include "core/QZ3ITypes.h"

namespace Task {

// Packages, documentation and links.
constexpr TypeTaskID FirstPackage = 100;
constexpr TypeTaskID UnicodeConversion = 101;
constexpr TypeTaskID Links = 1049;  // the last task of the package range
constexpr TypeTaskID FirstDocumentation = 1050;
constexpr TypeTaskID FirstHelp = 1072;
constexpr TypeTaskID LastDocumentation = 1085;

// Owner accounts: group, user and password of each object's owner.
constexpr TypeTaskID InstanceGroup = 1001, InstanceUser = 1000, InstancePassword = 1002;
constexpr TypeTaskID FencedGroup = 1009, FencedUser = 1008, FencedPassword = 1010;
constexpr TypeTaskID AdminGroup = 1006, AdminUser = 1005, AdminPassword = 1007;
constexpr TypeTaskID LinkFileManagerGroup = 1012, LinkFileManagerUser = 1011, LinkFileManagerPassword = 1013;
constexpr TypeTaskID WorkloadGroup = 1015, WorkloadUser = 1014, WorkloadPassword = 1016;
constexpr TypeTaskID GovernorFencedGroup = 1018, GovernorFencedUser = 1017, GovernorFencedPassword = 1019;
constexpr TypeTaskID GovernorInstanceGroup = 1021, GovernorInstanceUser = 1020, GovernorInstancePassword = 1022;

// TCP/IP service entries.
constexpr TypeTaskID InstanceService = 1023;
constexpr TypeTaskID InstanceNodeService = 1024;
constexpr TypeTaskID LinkFileManagerService = 1025;
constexpr TypeTaskID WorkloadService = 1026;
constexpr TypeTaskID GovernorInstanceService = 1027;
constexpr TypeTaskID GovernorInstanceNodeService = 1028;

// Database instance.
constexpr TypeTaskID CreateInstance = 1031;
constexpr TypeTaskID InstanceTcpIp = 1045;
constexpr TypeTaskID InstanceIpxSpx = 1046;
constexpr TypeTaskID InstanceIpxRegistration = 1029;
constexpr TypeTaskID InstanceAutoStart = 1003;
constexpr TypeTaskID SampleDatabase = 1004;
constexpr TypeTaskID StartInstance = 1032;

// Administration server.
constexpr TypeTaskID CreateAdminServer = 1033;
constexpr TypeTaskID AdminIpxSpx = 1047;
constexpr TypeTaskID AdminIpxRegistration = 1030;
constexpr TypeTaskID StartAdminServer = 1034;

// Link-file manager.
constexpr TypeTaskID CreateLinkFileManager = 1035;
constexpr TypeTaskID SetUpLinkFileManager = 1036;
constexpr TypeTaskID StartLinkFileManager = 1037;

// Query governor.
constexpr TypeTaskID CreateGovernorAgent = 1038;
constexpr TypeTaskID CreateGovernorServer = 1039;
constexpr TypeTaskID SetUpGovernorServer = 1040;
constexpr TypeTaskID CreateGovernorInstance = 1041;
constexpr TypeTaskID GovernorInstanceTcpIp = 1048;
constexpr TypeTaskID GovernorInstanceAutoStart = 1042;
constexpr TypeTaskID StartGovernorInstance = 1044;
constexpr TypeTaskID CreateGovernorServerOnNewInstance = 1043;

// Settings: configuration parameters and registry variables, each range first to last.
constexpr TypeTaskID InstanceParametersFirst = 2000, InstanceParametersLast = 2067;
constexpr TypeTaskID InstanceRegistryFirst = 2068, InstanceRegistryLast = 2114;
constexpr TypeTaskID AdminParametersFirst = 2115, AdminParametersLast = 2126;
constexpr TypeTaskID AdminRegistryFirst = 2127, AdminRegistryLast = 2131;
constexpr TypeTaskID LinkFileManagerParametersFirst = 2132, LinkFileManagerParametersLast = 2187;
constexpr TypeTaskID LinkFileManagerRegistryFirst = 2188, LinkFileManagerRegistryLast = 2223;
constexpr TypeTaskID GlobalRegistryFirst = 2224, GlobalRegistryLast = 2275;

// The configuration range, from the first owner account to the last task before the settings:
// its tasks configure (or deconfigure) rather than install.
constexpr TypeTaskID FirstConfiguration = InstanceUser, LastConfiguration = InstanceParametersFirst - 1;
constexpr bool isConfiguration(TypeTaskID task) { return task >= FirstConfiguration && task <= LastConfiguration; }

}  // namespace Task

namespace TaskStatus {

constexpr TypeStatus Unchanged = 0;  // an item's answer: leave the task as it is
constexpr TypeStatus Done = 1;
constexpr TypeStatus Run = 2;  // install or create
constexpr TypeStatus Remove = 4;
constexpr TypeStatus QueryInstalled = 8;
constexpr TypeStatus QueryMedium = 9;
constexpr TypeStatus Undo = 10;
constexpr TypeStatus Nothing = 11;
constexpr TypeStatus Undone = 12;
constexpr TypeStatus Failed = -1;
constexpr TypeStatus Cancelled = -2;

}  // namespace TaskStatus
